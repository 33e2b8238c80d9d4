#!/usr/bin/env python3
"""Lighthouse's performance figures for the browser edition, served as a real host serves it
(serve_gzip.py): the median of --runs runs with its mobile and its desktop settings, each run a
fresh Chromium pinned with Lighthouse to one processor (--cpu), beside the targets.

  bench/lighthouse-web.py [--dist build-web/dist] [--tools build-web/tools] [--runs 5] [--cpu 0]

Targets: mobile performance at least 0.95, largest contentful paint at most 2.5 s and layout
shift 0; desktop performance at least 0.98.
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
from serve_gzip import GzipServed  # noqa: E402

FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync"]
# Preset, figure, audit or category, how it is shown, the target and whether it is a ceiling.
ROWS = [
    ("mobile", "performance", None, "{:.2f}", 0.95, False),
    ("mobile", "largest contentful paint", "largest-contentful-paint", "{:.0f} ms", 2500, True),
    ("mobile", "layout shift", "cumulative-layout-shift", "{:.3f}", 0, True),
    ("desktop", "performance", None, "{:.2f}", 0.98, False),
    ("desktop", "largest contentful paint", "largest-contentful-paint", "{:.0f} ms", None, True),
]


def run(args, url, preset, scratch):
    report = os.path.join(scratch, "report.json")
    flags = FLAGS + (["--no-sandbox"] if os.geteuid() == 0 else [])
    command = ["taskset", "-c", str(args.cpu), "node",
               os.path.join(args.tools, "node_modules", "lighthouse", "cli", "index.js"), url,
               f"--chrome-path={args.chromium}", f"--chrome-flags={' '.join(flags)}",
               "--only-categories=performance", "--output=json", f"--output-path={report}",
               "--quiet"] + (["--preset=desktop"] if preset == "desktop" else [])
    subprocess.run(command, check=True, env=dict(os.environ, TMPDIR=scratch),
                   stdout=subprocess.DEVNULL)
    with open(report, encoding="utf-8") as f:
        result = json.load(f)
    figures = {"performance": result["categories"]["performance"]["score"]}
    for _, name, audit, _, _, _ in ROWS:
        if audit:
            figures[name] = result["audits"][audit]["numericValue"]
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--dist", default="build-web/dist")
    parser.add_argument("--tools", default="build-web/tools")
    parser.add_argument("--chromium", default=shutil.which("chromium") or "chromium")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cpu", type=int, default=0)
    args = parser.parse_args()
    runs = {"mobile": [], "desktop": []}
    with tempfile.TemporaryDirectory() as scratch, GzipServed(args.dist) as served:
        for _ in range(args.runs):
            for preset in runs:
                runs[preset].append(run(args, served.url, preset, scratch))
    print(f"| Lighthouse 12.2.3, median of {args.runs} | figure | target | met |")
    print("|---|---|---|---|")
    for preset, name, _, shown, target, ceiling in ROWS:
        median = statistics.median(r[name] for r in runs[preset])
        if target is None:
            verdict, goal = "-", "-"
        else:
            met = median <= target if ceiling else median >= target
            verdict = "met" if met else "not met"
            goal = ("at most " if ceiling else "at least ") + shown.format(target)
        print(f"| {preset} {name} | {shown.format(median)} | {goal} | {verdict} |")


if __name__ == "__main__":
    main()
