#!/usr/bin/env bash
# Installs the Debian packages VEXA needs to build, run and test, where they are missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libncurses-dev libcairo2-dev libfreetype-dev libsdl2-dev fonts-dejavu-core
  tmux man-db groff-base
)
# The browser edition's build (scripts/web.sh; fontTools cuts the page's font) and its test in
# headless Chromium. python3-munkres meets a need of fontTools that otherwise brings SciPy.
web_packages=(emscripten chromium python3-websocket python3-fonttools python3-brotli
              python3-munkres)
for option in "$@"; do
  case "$option" in
    # clang with its libFuzzer run-time (libclang-rt-dev follows clang's version) for the fuzz
    # build; the test command builds and tests the browser edition too.
    # The Jupyter kernel's test starts it through jupyter_client and runs docs/lab_sheet.ipynb
    # with nbclient, rendering it with nbconvert.
    --test) packages+=(poppler-utils librsvg2-bin hp2xx lintian clang libclang-rt-dev
                       jupyter-client python3-ipykernel python3-nbclient python3-nbformat
                       jupyter-nbconvert "${web_packages[@]}") ;;
    # Measuring tools for bench/compare.py only; VEXA and its tests do not use them.
    --bench) packages+=(python3-numpy python3-matplotlib xvfb) ;;
    --octave) packages+=(python3-numpy xvfb octave) ;;
    --web) packages+=("${web_packages[@]}") ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# apt-get update takes the package lists' lock, which DPkg::Lock::Timeout does not cover: while
# another apt holds that one, try again, for as long as the dpkg lock is waited for.
update_lists() {
  local output
  for _ in $(seq 60); do
    output=$("$@" update -qq 2>&1) && return 0
    case $output in
      *"Could not get lock"*) sleep 10 ;;
      *) printf '%s\n' "$output" >&2; return 1 ;;
    esac
  done
  printf '%s\n' "$output" >&2
  return 1
}

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  # Another apt (an unattended upgrade, say) may hold the dpkg lock: wait for it up to ten
  # minutes instead of failing at once. env passes the front end through sudo.
  apt=("${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
  update_lists "${apt[@]}"
  "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi
