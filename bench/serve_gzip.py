#!/usr/bin/env python3
"""Serves the browser edition's dist/ as a real host does: each file with its MIME type and, when
the browser accepts it, gzip-compressed (python's http.server sends neither wasm's type on every
system nor any compression), with HTTP/1.1 connections kept open. Lighthouse measures the page
served this way (tests/web/browser_quality_test.py).

  serve_gzip.py [--port 8080] DIST
"""

import argparse
import functools
import gzip
import http.server
import os
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
}
COMPRESSED = {".html", ".js", ".wasm", ".webmanifest"}


class GzipHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def __init__(self, *args, directory, **kwargs):
        self.directory = directory
        super().__init__(*args, **kwargs)

    def do_GET(self):  # noqa: N802 (the handler's name is http.server's)
        name = self.path.split("?")[0].split("#")[0].lstrip("/") or "index.html"
        path = os.path.join(self.directory, name)
        extension = os.path.splitext(name)[1]
        if "/" in name or ".." in name or not os.path.isfile(path) or extension not in TYPES:
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        with open(path, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES[extension])
        if extension in COMPRESSED and "gzip" in self.headers.get("Accept-Encoding", ""):
            body = gzip.compress(body, 9)
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *_):
        pass


class GzipServed:
    """dist/ on 127.0.0.1 at a free port (or the one given), for the length of a with block;
    served by GzipHandler, or by another handler of http.server's that takes a directory."""

    def __init__(self, dist, port=0, handler=GzipHandler):
        handler = functools.partial(handler, directory=dist)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"

    def __enter__(self):
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        return self

    def __exit__(self, *_):
        self.server.shutdown()
        self.server.server_close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("dist")
    args = parser.parse_args()
    with GzipServed(args.dist, args.port) as served:
        print(f"serving {args.dist} at {served.url}", flush=True)
        threading.Event().wait()


if __name__ == "__main__":
    main()
