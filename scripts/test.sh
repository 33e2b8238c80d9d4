#!/usr/bin/env bash
# Installs what is missing, checks the include direction, builds the browser edition (once, into
# build-web/), then VEXA twice (plain, and with AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs every test in both builds, each run with a TMPDIR of its own that must be empty when
# the tests are done; then builds the fuzz targets (clang, sanitized as well) and replays each
# one's corpus. The browser test runs in both native builds: they find build-web/dist when they
# are configured.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --test
jobs=$(nproc)

status=0
echo "== include direction"
scripts/check-includes || status=1

echo "== web build"
# Debian's em++ finds its JavaScript modules (acorn) only through NODE_PATH.
NODE_PATH=/usr/share/nodejs cmake --preset web >/dev/null
NODE_PATH=/usr/share/nodejs cmake --build --preset web -j "$jobs"

for preset in default sanitize fuzz; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
[ -f tests/sanitizer.supp ] && export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer.supp"
scratch=
trap '[ -z "$scratch" ] || rm -rf "$scratch"' EXIT
for preset in default sanitize fuzz; do
  echo "== $preset tests"
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/vexa-test-$preset.XXXXXX")
  TMPDIR=$scratch ctest --preset "$preset" -j "$jobs" || status=1
  # Every test removes what it made there, whether it passed or not.
  left=$(cd "$scratch" && find . -mindepth 1 -maxdepth 2 | sed 's|^\./||' | LC_ALL=C sort)
  if [ -n "$left" ]; then
    echo "test.sh: the $preset tests left these in their TMPDIR:" >&2
    sed 's/^/  /' <<<"$left" >&2
    status=1
  fi
  chmod -R u+rwx "$scratch" 2>/dev/null || true
  rm -rf "$scratch"
  scratch=
done
exit $status
