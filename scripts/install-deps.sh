#!/usr/bin/env bash
# Installs the Debian packages VEXA needs to build, run and test, where they are missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libncurses-dev libcairo2-dev libfreetype-dev libsdl2-dev libsixel-dev fonts-dejavu-core
  tmux man-db groff-base
)
# The browser edition's build (scripts/web.sh; fontTools cuts the page's font) and its test in
# headless Chromium. python3-munkres meets a need of fontTools that otherwise brings SciPy.
web_packages=(emscripten chromium python3-websocket python3-fonttools python3-brotli
              python3-munkres nodejs)
# Lighthouse and axe-core judge the page in its quality test (tests/web/browser_quality_test.py);
# npm installs them, at these versions exactly, into a folder of the browser build.
npm_tools=(lighthouse@12.2.3 axe-core@4.10.2)
npm_folder="$(cd "$(dirname "$0")/.." && pwd)/build-web/tools"
want_npm_tools=false
# Pyodide, beside whose first statement bench/compare-web.py times the page's first key wait.
npm_bench_tools=(pyodide@314.0.8)
want_pyodide=false
for option in "$@"; do
  case "$option" in
    # clang with its libFuzzer run-time (libclang-rt-dev follows clang's version) for the fuzz
    # build; the test command builds and tests the browser edition too. xterm under Xvfb, typed
    # into with xdotool and read with xwd (x11-apps), shows the terminal's sixel images. The
    # Jupyter kernel's test starts it through jupyter_client and runs docs/lab_sheet.ipynb with
    # nbclient, rendering it with nbconvert.
    --test) packages+=(poppler-utils librsvg2-bin hp2xx lintian clang libclang-rt-dev
                       xterm xvfb xdotool x11-apps xfonts-base
                       jupyter-client python3-ipykernel python3-nbclient python3-nbformat
                       jupyter-nbconvert "${web_packages[@]}")
            want_npm_tools=true ;;
    # Measuring tools for bench/ only (numpy, matplotlib, FFTW, Octave, Pyodide); VEXA and its tests do
    # not use them.
    --bench) packages+=(python3-numpy python3-matplotlib xvfb libfftw3-dev nodejs octave)
             want_pyodide=true ;;
    --octave) packages+=(python3-numpy xvfb libfftw3-dev octave) ;;
    --web) packages+=("${web_packages[@]}"); want_npm_tools=true ;;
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

# Debian's nodejs comes without npm, which is a package of its own there; another build of
# nodejs (NodeSource's, say) brings its npm and conflicts with Debian's.
if { $want_npm_tools || $want_pyodide; } && ! command -v npm >/dev/null; then missing+=(npm); fi
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  # Another apt (an unattended upgrade, say) may hold the dpkg lock: wait for it up to ten
  # minutes instead of failing at once. env passes the front end through sudo.
  apt=("${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
  update_lists "${apt[@]}"
  "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi

# Each tool at its pinned version, unless the folder has it already.
if $want_npm_tools; then
  for tool in "${npm_tools[@]}"; do
    name=${tool%@*}
    installed=$(node -p "require('$npm_folder/node_modules/$name/package.json').version" \
                2>/dev/null || true)
    if [ "$installed" != "${tool##*@}" ]; then
      mkdir -p "$npm_folder"
      npm install --prefix "$npm_folder" -E --no-audit --no-fund --loglevel=error \
        "${npm_tools[@]}"
      break
    fi
  done
fi
if $want_pyodide; then
  installed=$(node -p "require('$npm_folder/node_modules/pyodide/package.json').version" \
              2>/dev/null || true)
  if [ "$installed" != "${npm_bench_tools[0]##*@}" ]; then
    mkdir -p "$npm_folder"
    npm install --prefix "$npm_folder" -E --no-audit --no-fund --loglevel=error \
      "${npm_tools[@]}" "${npm_bench_tools[@]}"
  fi
fi
