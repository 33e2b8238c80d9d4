#!/bin/sh
# Builds the Debian package of a build tree into OUT_DIR, apart from the build tree's own
# _CPack_Packages, and prints its path.
#
#   make_deb.sh BUILD_DIR OUT_DIR
#
# cpack installs through the build tree, and every install there rewrites its
# install_manifest.txt: the list of what the user's last `cmake --install` put where, by which
# the README removes it. That list is put back as it was.
set -eu
build=$1
out=$2
manifest="$build/install_manifest.txt"
mkdir -p "$out"
if [ -f "$manifest" ]; then cp -p "$manifest" "$out/install_manifest.txt.kept"; fi
put_back() {
  if [ -f "$out/install_manifest.txt.kept" ]; then
    mv -f "$out/install_manifest.txt.kept" "$manifest"
  else
    rm -f "$manifest"
  fi
}
trap put_back EXIT
trap 'exit 1' HUP INT TERM

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" > "$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log" >&2; echo "make_deb: cpack failed" >&2; exit 1; }
set -- "$out"/*.deb
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
  echo "make_deb: expected one .deb in $out, found: $*" >&2
  exit 1
fi
echo "$1"
