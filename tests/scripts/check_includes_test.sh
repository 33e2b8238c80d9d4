#!/bin/sh
# scripts/check-includes on small trees: a good one passes and prints its graph; an include
# against the direction, a cycle and a leaf header that includes more than leaf headers each
# fail with status 1 and the exact lines naming them.
#
#   check_includes_test.sh CHECK_INCLUDES
set -u
check_includes=$(readlink -f "$1")
fixtures=$(cd "$(dirname "$0")/include_fixtures" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vexa-includes.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
trap 'exit 1' HUP INT TERM
failures=0

# run TREE STATUS [OPTION...]: checks TREE's src/ from inside TREE, so the messages name
# src/...; the status must be STATUS.
run() {
  tree=$1
  expected_status=$2
  shift 2
  status=0
  (cd "$fixtures/$tree" && "$check_includes" "$@" src) > "$scratch/$tree.out" \
    2> "$scratch/$tree.err" || status=$?
  if [ "$status" -ne "$expected_status" ]; then
    echo "$tree: status $status, expected $expected_status" >&2
    failures=$((failures + 1))
  fi
}

# expect TREE out|err: the run's standard output or error must be the text on standard input.
expect() {
  if ! diff -u - "$scratch/$1.$2" > "$scratch/diff" 2>&1; then
    echo "$1: standard $2 differs (-expected +got):" >&2
    cat "$scratch/diff" >&2
    failures=$((failures + 1))
  fi
}

VEXA_LEAF_HEADERS=$fixtures/leaf-headers.txt run good 0
expect good out <<'END'
folders:
  interp -> files (1)
  interp -> signal (2)
  interp -> display (1)
  files -> display (1)
  signal -> display (1)
  display -> platform (1)
platform:
  platform/gsx -> platform/render (1)
  platform/gsx -> platform/pc (1)
  platform/screen -> platform/render (1)
  platform/screen -> platform/pc (1)
  platform/render -> platform (1)
  platform/pc -> platform (1)
leaf headers:
  interp/errors.h (1)
  interp/workspace.h (1)
  signal/layout.h (1)
END
expect good err < /dev/null

run upward 1 --leaf-headers "$fixtures/leaf-headers.txt"
expect upward err <<'END'
src/config/main.cpp:1: #include "platform/space.h": config may not include platform
src/display/plot.h:2: #include "signal/ops.h": display may not include signal
src/files/viewer.h:1: #include "interp/commands.h": files may not include interp
src/platform/pc/keys.h:1: #include "platform/gsx/driver.h": platform/pc may not include platform/gsx
src/platform/screen/window.h:1: #include "platform/gsx/driver.h": platform/screen may not include platform/gsx
src/platform/space.h:1: #include "platform/render/picture.h": platform may not include platform/render
src/signal/ops.h:1: #include "files/viewer.h": signal may not include files
check-includes: wrong includes: 7, cycles: 0
END

run cycle 1 --leaf-headers "$fixtures/leaf-headers.txt"
expect cycle err <<'END'
src/display/plot.h:1: #include "interp/commands.h": display may not include interp
src/platform/render/picture.h:1: #include "platform/gsx/driver.h": platform/render may not include platform/gsx
cycle: interp -> files -> display -> interp
cycle: platform/gsx -> platform/render -> platform/gsx
check-includes: wrong includes: 2, cycles: 2
END

run leaf 1 --leaf-headers "$fixtures/leaf-headers.txt"
expect leaf err <<'END'
src/interp/errors.h:2: #include "interp/checker.h": the leaf header interp/errors.h may include only leaf headers
src/interp/workspace.h:1: #include "signal/arith.h": the leaf header interp/workspace.h may include only leaf headers
check-includes: wrong includes: 2, cycles: 0
END

[ "$failures" -eq 0 ] || { echo "check_includes_test: $failures failed" >&2; exit 1; }
echo "check_includes_test: passed"
