#!/usr/bin/env bash
# Installs the Debian packages VEXA needs to build, run and test, where they are missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libncurses-dev libcairo2-dev libfreetype-dev libsdl2-dev fonts-dejavu-core
  tmux man-db groff-base
)
if [ "${1:-}" = "--test" ]; then
  # clang with its libFuzzer run-time (libclang-rt-dev follows clang's version) for the fuzz build.
  packages+=(poppler-utils librsvg2-bin hp2xx clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
fi
