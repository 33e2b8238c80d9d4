#!/usr/bin/python3
"""Writes the FILE benchmark's data: lines as SAVE writes them ("%E" with a three-digit exponent,
CR LF), a slow sine with a little of everything in its digits, until the file holds --size bytes.

    bench/file-data.py OUT [--size 1000000000]
"""

import argparse
import math

LINES_A_BLOCK = 1 << 16


def line(value):
    """One line as SAVE writes it: C's %E, whose exponent has two digits at least, made three."""
    text = "%E" % value
    mantissa, exponent = text.split("E")
    return f"{mantissa}E{exponent[0]}{int(exponent[1:]):03d}\r\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("--size", type=int, default=1_000_000_000)
    args = parser.parse_args()
    written = 0
    index = 0
    with open(args.out, "w", newline="") as f:
        while written < args.size:
            block = "".join(line(1000 * math.sin(0.001 * i) * 10.0 ** (i % 7 - 3))
                            for i in range(index, index + LINES_A_BLOCK))
            block = block[:args.size - written]
            # Whole lines only: the file ends after a line's CR LF.
            block = block[:block.rfind("\n") + 1] if written + len(block) >= args.size else block
            f.write(block)
            written += len(block)
            index += LINES_A_BLOCK
            if not block:
                break


if __name__ == "__main__":
    main()
