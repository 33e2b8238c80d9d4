#!/usr/bin/env bash
# Installs what is missing, builds VEXA twice (plain, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test in both builds; then builds the fuzz targets
# (clang, sanitized as well) and replays each one's corpus.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --test
jobs=$(nproc)

for preset in default sanitize fuzz; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
[ -f tests/sanitizer.supp ] && export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer.supp"
status=0
for preset in default sanitize fuzz; do
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs" || status=1
done
exit $status
