#!/bin/sh
# Builds the Debian package of a build tree, unpacks it into a scratch root and checks that it
# holds the programs, vexa.dat and the manual pages, that its control fields are what dpkg
# needs, and that its vexa runs and plots.
#
#   check_package.sh BUILD_DIR
set -eu
build=$(readlink -f "$1")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vexa-package.XXXXXX")
# The scratch goes on every way out: the end, a failed check, and an interrupt or a kill.
trap 'rm -rf "$scratch"' EXIT
trap 'exit 1' HUP INT TERM

fail() {
  echo "check_package: $*" >&2
  exit 1
}

deb=$("$(dirname "$0")/make_deb.sh" "$build" "$scratch/out") || fail "no package"

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vexa ] || fail "Package is '$(field Package)'"
case $(field Version) in 1.5*) ;; *) fail "Version is '$(field Version)'" ;; esac
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Architecture)" ] || fail "no Architecture"
# The libraries, found by dpkg-shlibdeps, and the font that the renderer opens by its path.
for package in libc6 fonts-dejavu-core; do
  case ", $(field Depends)," in
    *", $package"[\ ,]*) ;;
    *) fail "Depends is '$(field Depends)'" ;;
  esac
done

# Contents, owned by root.
if dpkg-deb -c "$deb" | awk '$2 != "root/root" { bad = 1 } END { exit !bad }'; then
  fail "files not owned by root/root"
fi
root="$scratch/root"
dpkg-deb -x "$deb" "$root"
for program in vexa vexa-config vexa-config-demo; do
  [ -x "$root/usr/bin/$program" ] || fail "usr/bin/$program missing or not executable"
done
cmp -s "$root/usr/share/vexa/vexa.dat" "$build/vexa.dat" || fail "usr/share/vexa/vexa.dat"
# The native part, loaded by vexa from the architecture's library folder.
native=$(find "$root/usr/lib" -path '*/vexa/libvexa-native.so')
[ -n "$native" ] || fail "no usr/lib/.../vexa/libvexa-native.so"
for page in vexa vexa-config vexa-config-demo; do
  [ -f "$root/usr/share/man/man1/$page.1.gz" ] || fail "usr/share/man/man1/$page.1.gz missing"
done
for page in vexa vexa-config; do
  MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page.1.gz" > /dev/null \
    2> "$scratch/man.err" || fail "man -l $page.1.gz failed"
  [ ! -s "$scratch/man.err" ] || { cat "$scratch/man.err" >&2; fail "man warns on $page.1.gz"; }
done

# The unpacked vexa runs with the unpacked vexa.dat, in a working directory of its own with an
# assign.sys, and no configuration folder of the user's.
work="$scratch/work"
mkdir "$work"
ln -s "$root/usr/share/vexa/vexa.dat" "$work/vexa.dat"
printf '01 IBMHERP3.SYS\r\n:EOA' > "$work/assign.sys"
status=0
printf '\n\n\nA=SINX\nEXIT\n' |
  (cd "$work" && XDG_CONFIG_HOME="$scratch/config" GSX_SCREEN=headless \
    GSX_TRACE="$scratch/trace.txt" GSX_SNAPSHOT="$scratch/screen.png" \
    LD_DEBUG=files LD_DEBUG_OUTPUT="$scratch/ld" "$root/usr/bin/vexa") > "$scratch/out.txt" 2>&1 ||
  status=$?
[ "$status" -eq 0 ] || { cat "$scratch/out.txt" >&2; fail "vexa ended with status $status"; }
grep -q '^pline 4000,' "$scratch/trace.txt" || fail "no plot in the trace"
# The snapshot is drawn by the package's own native part, not the build tree's.
[ -s "$scratch/screen.png" ] || { cat "$scratch/out.txt" >&2; fail "no snapshot"; }
grep -q "file=$native " "$scratch"/ld.* || fail "the snapshot did not load $native"
# Installed and run at once: in an empty directory, with an empty configuration folder, a
# figure from the command line, the first-use default written on the way.
fresh="$scratch/fresh"
mkdir "$fresh"
status=0
(cd "$fresh" && XDG_CONFIG_HOME="$scratch/fresh-config" "$root/usr/bin/vexa" -e A=SINX \
  --snapshot=f.png) > "$scratch/fresh.txt" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$scratch/fresh.txt" >&2; fail "a first run ended with status $status"; }
[ -s "$fresh/f.png" ] || { cat "$scratch/fresh.txt" >&2; fail "a first run wrote no f.png"; }
[ -f "$scratch/fresh-config/vexa/assign.sys" ] || fail "a first run wrote no assign.sys"
echo "check_package: $(basename "$deb") is complete and runs"
