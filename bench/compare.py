#!/usr/bin/python3
"""Times VEXA's transform and convolution kernels beside numpy and, when installed, Octave.

Every measurement runs pinned to one core (taskset -c CPU); the programs take turns, round after
round, and each figure is the median over the rounds. Prints a table of the ratios against the
targets of each kernel. numpy and Octave are measuring tools only: scripts/install-deps.sh
--bench (and --octave) installs them.

    bench/compare.py [--build DIR] [--cpu N] [--rounds R]
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys

KERNELS = ["FT", "IFT", "CONV", "CORR", "FAST_CONV", "FAST_CONV_WIDE"]

NUMPY_SCRIPT = r"""
import json, timeit
import numpy as np
i = np.arange(256)
x = (1.5 + np.sin(0.05 * i)) + 1j * (0.5 + np.cos(0.03 * i))
a = 3.0 * (1.5 + np.sin(0.05 * i))
b = 2.0 * (1.5 + np.sin(0.05 * i))
work = {
    "FT": lambda: np.fft.fft(x),
    "IFT": lambda: np.fft.ifft(x),
    "CONV": lambda: np.convolve(a, b)[128:384],
    "CORR": lambda: np.convolve(a[::-1], b)[128:384],
}
out = {}
for name, f in work.items():
    t = timeit.Timer(f)
    n, _ = t.autorange()
    out[name] = sorted(t.repeat(5, n))[2] / n * 1e9
print(json.dumps(out))
"""

OCTAVE_SCRIPT = r"""
i = 0:255;
x = (1.5 + sin(0.05 * i)) + 1i * (0.5 + cos(0.03 * i));
a = 3.0 * (1.5 + sin(0.05 * i)); b = 2.0 * (1.5 + sin(0.05 * i));
n = 20000;
tic; for k = 1:n, y = fft(x); end; t(1) = toc;
tic; for k = 1:n, y = ifft(x); end; t(2) = toc;
tic; for k = 1:n, y = conv(a, b)(129:384); end; t(3) = toc;
tic; for k = 1:n, y = conv(fliplr(a), b)(129:384); end; t(4) = toc;
printf("{\"FT\": %g, \"IFT\": %g, \"CONV\": %g, \"CORR\": %g}\n", t / n * 1e9);
"""

# (work, path or None for the best, against, target ratio, what the target is)
TARGETS = [
    ("FT", None, "numpy", 1 / 3, "<= 1/3 numpy"),
    ("IFT", None, "numpy", None, "-"),
    ("CONV", "avx2", "numpy", 1 / 3, "<= 1/3 numpy (AVX2)"),
    ("CONV", "avx512", "numpy", 1 / 3, "<= 1/3 numpy (AVX2)"),
    ("CONV", "baseline", "numpy", 1 / 2, "<= 1/2 numpy (x86-64)"),
    ("CORR", "avx2", "numpy", 1 / 3, "<= 1/3 numpy (AVX2)"),
    ("CORR", "avx512", "numpy", 1 / 3, "<= 1/3 numpy (AVX2)"),
    ("CORR", "baseline", "numpy", 1 / 2, "<= 1/2 numpy (x86-64)"),
    ("FAST_CONV", "avx2", "CONV", 1 / 2, "<= 1/2 CONV"),
    ("FAST_CONV", "avx512", "CONV", 1 / 2, "<= 1/2 CONV"),
    ("FAST_CONV", "baseline", "CONV", 1 / 2, "<= 1/2 CONV"),
    # Values beyond 16 bits, which take the 32-bit sums.
    ("FAST_CONV_WIDE", "avx2", "CONV", 1 / 2, "<= 1/2 CONV"),
    ("FAST_CONV_WIDE", "avx512", "CONV", 1 / 2, "<= 1/2 CONV"),
    ("FAST_CONV_WIDE", "baseline", "CONV", 1 / 2, "<= 1/2 CONV"),
]


def pinned(cpu, command, env=None):
    return subprocess.run(["taskset", "-c", str(cpu)] + command, check=True, capture_output=True,
                          text=True, env=env).stdout


def vexa_round(bench, cpu, path):
    env = dict(os.environ, VEXA_SIMD=path)
    out = json.loads(pinned(cpu, [bench, "--benchmark_filter=^(" + "|".join(KERNELS) + ")$",
                                  "--benchmark_format=json", "--benchmark_min_time=0.2"], env))
    figures = {b["name"]: b["real_time"] for b in out["benchmarks"]}
    labels = {b["label"] for b in out["benchmarks"]}
    if labels != {path}:
        sys.exit(f"VEXA_SIMD={path} ran the {labels} path: this processor cannot run it")
    return figures


def supported_paths(bench, cpu):
    paths = []
    for path in ["baseline", "avx2", "avx512"]:
        env = dict(os.environ, VEXA_SIMD=path)
        out = json.loads(pinned(cpu, [bench, "--benchmark_filter=^FT$", "--benchmark_format=json",
                                      "--benchmark_min_time=0.01"], env))
        if out["benchmarks"][0]["label"] == path:
            paths.append(path)
    return paths


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--cpu", type=int, default=2)
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    bench = os.path.join(args.build, "bench", "vexa_bench")
    octave = shutil.which("octave-cli") or shutil.which("octave")
    paths = supported_paths(bench, args.cpu)

    runs = {p: [] for p in paths}
    runs["numpy"] = []
    runs["Octave"] = []
    for _ in range(args.rounds):
        for p in paths:
            runs[p].append(vexa_round(bench, args.cpu, p))
        runs["numpy"].append(json.loads(pinned(args.cpu, [sys.executable, "-c", NUMPY_SCRIPT])))
        if octave:
            runs["Octave"].append(json.loads(pinned(args.cpu, [octave, "-q", "--eval",
                                                               OCTAVE_SCRIPT])))

    def median(source, work):
        values = [r[work] for r in runs[source] if work in r]
        return statistics.median(values) if values else None

    best = paths[-1]
    print(f"pinned to CPU {args.cpu}, {args.rounds} interleaved rounds, medians in ns; "
          f"paths {', '.join(paths)}")
    header = f"{'work':<14} {'path':<9} {'VEXA':>9} {'numpy':>9} {'Octave':>9} {'ratio':>7}  target"
    print(header)
    print("-" * (len(header) + 24))
    for work, path, against, target, text in TARGETS:
        path = path or best
        if path not in paths:
            continue
        mine = median(path, work)
        base = median(path, "CONV") if against == "CONV" else median("numpy", work)
        octave_figure = median("Octave", work)
        ratio = mine / base if base else None
        verdict = "-" if target is None or ratio is None else ("met" if ratio <= target else "NOT met")
        print(f"{work:<14} {path:<9} {mine:>9.0f} "
              f"{median('numpy', work) or float('nan'):>9.0f} "
              f"{octave_figure if octave_figure is not None else float('nan'):>9.0f} "
              f"{ratio:>7.3f}  {text} ({'vs ' + against}): {verdict}")


if __name__ == "__main__":
    main()
