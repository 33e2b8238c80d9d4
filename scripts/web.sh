#!/usr/bin/env bash
# VEXA in the browser: installs what is missing (emscripten, and Chromium with python3-websocket
# for the browser test), builds the browser edition into build-web/ and serves build-web/dist/ on
# 127.0.0.1, printing the address. --build-only stops after the build. PORT sets the port.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --web
# Debian's em++ finds its JavaScript modules (acorn) only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web

[ "${1:-}" = --build-only ] && exit 0
port=${PORT:-8080}
echo "VEXA in the browser: http://127.0.0.1:$port/"
exec python3 -m http.server --protocol HTTP/1.1 --bind 127.0.0.1 --directory build-web/dist "$port"
