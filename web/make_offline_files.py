#!/usr/bin/env python3
"""Writes what makes the page work offline and installable into dist/: sw.js, with its cache
named by a hash of the page and the program (so that a new build is a new service worker), the
web app manifest, and the icons: a sine curve in white on black, as the screen draws one.

  make_offline_files.py WEB_FOLDER DIST
"""

import hashlib
import math
import os
import shutil
import struct
import sys
import zlib

ICON_SIZES = (192, 512)


def content_hash(dist):
    digest = hashlib.sha256()
    for name in ("index.html", "vexa.wasm"):
        with open(os.path.join(dist, name), "rb") as f:
            digest.update(f.read())
    return digest.hexdigest()[:16]


def png(width, height, rows):
    """A greyscale PNG of rows of bytes."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    raw = b"".join(b"\0" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def icon(size):
    """One period of a sine between two thirds of the height, over a base line."""
    rows = [[0] * size for _ in range(size)]
    thick = max(2, size // 48)
    margin = size // 8
    middle = size // 2
    for x in range(margin, size - margin):
        y = middle - int(size / 3 * math.sin(2 * math.pi * (x - margin) / (size - 2 * margin)))
        for dy in range(-thick, thick + 1):
            for dx in range(-thick // 2, thick // 2 + 1):
                rows[min(max(y + dy, 0), size - 1)][x + dx] = 255
        for dy in range(thick // 2 + 1):
            rows[middle + dy][x] = 128
    return png(size, size, rows)


def main():
    web, dist = sys.argv[1:3]
    with open(os.path.join(web, "sw.js"), encoding="utf-8") as f:
        worker = f.read().replace("@CONTENT_HASH@", content_hash(dist))
    with open(os.path.join(dist, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)
    shutil.copyfile(os.path.join(web, "manifest.webmanifest"),
                    os.path.join(dist, "manifest.webmanifest"))
    for size in ICON_SIZES:
        with open(os.path.join(dist, f"icon-{size}.png"), "wb") as f:
            f.write(icon(size))


if __name__ == "__main__":
    main()
