#!/usr/bin/env bash
# Installs what is missing, builds VEXA and starts build/vexa in the directory this was called
# from, with the arguments given. On first use vexa itself writes a default assign.sys into the
# configuration folder.
set -euo pipefail
top=$(cd "$(dirname "$(readlink -f "$0")")/.." && pwd)  # also when called through a link
# The build runs at the top of the project; vexa works where it was called.
(
  cd "$top"
  scripts/install-deps.sh
  cmake --preset default >/dev/null
  cmake --build --preset default -j "$(nproc)"
)
exec "$top/build/vexa" "$@"
