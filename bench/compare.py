#!/usr/bin/python3
"""Times VEXA's transform and convolution kernels beside their peers and the processor's limit.

The peers: FFTW (FFTW_MEASURE, out of place, the same 256-point complex transform; built in when
libfftw3-dev is installed), the plain loops of bench/plain_loops.cpp (-O3 -march=native, the same
bits), numpy and, when installed, Octave. The limit: the processor's measured rate of independent
multiplies and adds at each path's vector width (bench/limit_bench.cpp, alone and issued
together; the kernels use no fused multiply-add), applied to each kernel's own operation count:
the time the operations would take at that rate, the longest of multiplies alone, adds alone and
both together; for FAST CONV, whose sums are integer arithmetic, the rates of 32-bit integer
multiplies and adds and of the multiply-adds of 16-bit pairs its sums within 16 bits take. Every
measurement runs pinned to one core (taskset -c CPU); the programs take
turns, round after round; each time shown is the median over the rounds and each ratio the median
of the rounds' own ratios. numpy, Octave and FFTW are measuring tools only:
scripts/install-deps.sh --bench (and --octave) installs them.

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
RATES = ["RATE_MUL", "RATE_ADD", "RATE_MUL_ADD", "RATE_INT_MUL", "RATE_INT_ADD", "RATE_INT_MUL_ADD",
         "RATE_PAIRS", "RATE_PAIRS_ADD"]
# The rates that bound each kind of arithmetic: (multiplies alone, adds alone, both together).
# "pairs" are the multiply-adds of 16-bit pairs (pmaddwd), each lane two products and their sum.
RATE_KINDS = {
    "double": ("RATE_MUL", "RATE_ADD", "RATE_MUL_ADD"),
    "int32": ("RATE_INT_MUL", "RATE_INT_ADD", "RATE_INT_MUL_ADD"),
    "pairs": ("RATE_PAIRS", "RATE_INT_ADD", "RATE_PAIRS_ADD"),
}
# The peers that do not depend on VEXA's path, run once a round.
PEERS = ["FFTW_FT", "FFTW_IFT", "PLAIN_FT", "PLAIN_IFT", "PLAIN_CONV", "PLAIN_CORR"]

# Each kernel's own operations, (kind, multiplies, adds): a forward butterfly takes 8 and 6
# floating-point operations (the halving included), an inverse one 4 and 6, 128 a stage in 8
# stages; the convolution sums the 49,152 products of their terms. FAST CONV's sums are integer
# arithmetic modulo 2^32: within 16 bits the 49,152 terms go two to a multiply-add of 16-bit
# pairs, each added to its sum; beyond 16 bits see wide_operations. The truncations to integers
# and the conversions back are left out.
OPERATIONS = {
    "FT": ("double", 8192, 6144),
    "IFT": ("double", 4096, 6144),
    "CONV": ("double", 49152, 49152),
    "CORR": ("double", 49152, 49152),
    "FAST_CONV": ("pairs", 24576, 24576),
}
# The block length of FAST CONV's sums beyond 16 bits on each path (wide_convolution.cpp).
WIDE_BLOCK = {"baseline": 16, "avx2": 32, "avx512": 32}


def wide_operations(block, n=256):
    """The 32-bit (multiplies, adds) of a middle product of n points split down to blocks: a
    block takes block^2 products, each added to its sum; a split of n points takes n / 2 + 2 n
    sums and differences for its three halves and n sums to join them."""
    if n == block:
        return block * block, block * block
    muls, adds = wide_operations(block, n // 2)
    return 3 * muls, 3 * adds + n // 2 + 2 * n + n


def operations(work, path):
    """(kind, multiplies, adds) of work on path, or None when it has no limit."""
    if work == "FAST_CONV_WIDE":
        return ("int32",) + wide_operations(WIDE_BLOCK[path])
    return OPERATIONS.get(work)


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

# (work, path or None for the widest, against, target ratio, what the target is). "limit" is the
# measured limit of the kernel's operation count on its path.
TARGETS = [
    ("FT", None, "FFTW", 1.0, "<= 1.0 x FFTW (widest path)"),
    ("IFT", None, "FFTW", 1.0, "<= 1.0 x FFTW (widest path)"),
    ("FT", "avx2", "limit", 1.5, "<= 1.5 x limit"),
    ("FT", "baseline", "limit", 1.5, "<= 1.5 x limit"),
    ("IFT", "avx2", "limit", 1.5, "<= 1.5 x limit"),
    ("IFT", "baseline", "limit", 1.5, "<= 1.5 x limit"),
] + [(work, path, "limit", 1.5, "<= 1.5 x limit") for work in ("CONV", "CORR")
     for path in ("avx512", "avx2", "baseline")] + [
    (work, path, "CONV", 1 / 2, "<= 1/2 CONV") for work in ("FAST_CONV", "FAST_CONV_WIDE")
    for path in ("avx512", "avx2", "baseline")]
# Shown beside the targets, without one: (work, path or None for the widest, against).
ALSO = [(work, None, against) for work, against in [
    ("FT", "limit"), ("IFT", "limit"), ("FT", "plain"), ("CONV", "plain"), ("CORR", "plain"),
    ("FT", "numpy"), ("CONV", "numpy")]] + [
    (work, path, "limit") for work in ("FAST_CONV", "FAST_CONV_WIDE")
    for path in ("avx512", "avx2", "baseline")]

def pinned(cpu, command, env=None):
    return subprocess.run(["taskset", "-c", str(cpu)] + command, check=True, capture_output=True,
                          text=True, env=env).stdout


def bench_json(bench, cpu, names, env=None):
    out = json.loads(pinned(cpu, [bench, "--benchmark_filter=^(" + "|".join(names) + ")$",
                                  "--benchmark_format=json", "--benchmark_min_time=0.2"], env))
    return out["benchmarks"]


def vexa_round(bench, cpu, path):
    """The kernels' times in ns and the rates in lane operations a ns, on path."""
    env = dict(os.environ, VEXA_SIMD=path)
    results = bench_json(bench, cpu, KERNELS + RATES, env)
    labels = {b["label"] for b in results}
    if labels != {path}:
        sys.exit(f"VEXA_SIMD={path} ran the {labels} path: this processor cannot run it")
    figures = {b["name"]: b["real_time"] for b in results if b["name"] in KERNELS}
    for b in results:
        if b["name"] in RATES:
            figures[b["name"]] = b["lane_ops"] / b["real_time"]
    return figures


def peers_round(bench, cpu):
    results = bench_json(bench, cpu, PEERS)
    for b in results:
        if b.get("error_occurred"):
            sys.exit(f"{b['name']}: {b.get('error_message')}")
    return {b["name"]: b["real_time"] for b in results}


def limit_ns(work, path, rates):
    """The time of work's operations on path at the measured rates, or None."""
    ops = operations(work, path)
    if ops is None:
        return None
    kind, muls, adds = ops
    mul_rate, add_rate, both_rate = (rates[name] for name in RATE_KINDS[kind])
    return max(muls / mul_rate, adds / add_rate, (muls + adds) / both_rate)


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
    parser.add_argument("--rounds", type=int, default=7)
    args = parser.parse_args()
    bench = os.path.join(args.build, "bench", "vexa_bench")
    octave = shutil.which("octave-cli") or shutil.which("octave")
    paths = supported_paths(bench, args.cpu)

    runs = {p: [] for p in paths}
    runs["peers"] = []
    runs["numpy"] = []
    runs["Octave"] = []
    for _ in range(args.rounds):
        for p in paths:
            runs[p].append(vexa_round(bench, args.cpu, p))
        runs["peers"].append(peers_round(bench, args.cpu))
        runs["numpy"].append(json.loads(pinned(args.cpu, [sys.executable, "-c", NUMPY_SCRIPT])))
        if octave:
            runs["Octave"].append(json.loads(pinned(args.cpu, [octave, "-q", "--eval",
                                                               OCTAVE_SCRIPT])))

    def base_of(work, path, against, r):
        """The figure of round r that work on path is set against, or None."""
        if against == "limit":
            return limit_ns(work, path, runs[path][r])
        if against == "CONV":
            return runs[path][r]["CONV"]
        peer = {"FFTW": "FFTW_", "plain": "PLAIN_"}.get(against)
        if peer:
            return runs["peers"][r].get(peer + work)
        return runs[against][r].get(work) if r < len(runs[against]) else None

    def ratio(work, path, against):
        ratios = []
        for r in range(args.rounds):
            base = base_of(work, path, against, r)
            if base:
                ratios.append(runs[path][r][work] / base)
        return statistics.median(ratios) if ratios else None

    def median_base(work, path, against):
        values = [v for v in (base_of(work, path, against, r) for r in range(args.rounds)) if v]
        return statistics.median(values) if values else None

    widest = paths[-1]
    print(f"pinned to CPU {args.cpu}, {args.rounds} interleaved rounds, medians in ns (each ratio "
          f"the median of the rounds' ratios); paths {', '.join(paths)}")
    for p in paths:
        rates = {k: statistics.median(r[k] for r in runs[p]) for k in RATES}
        print(f"  {p}: independent multiplies {rates['RATE_MUL']:.1f}, adds "
              f"{rates['RATE_ADD']:.1f}, both together {rates['RATE_MUL_ADD']:.1f} lane ops/ns; "
              f"32-bit integer multiplies {rates['RATE_INT_MUL']:.1f}, adds "
              f"{rates['RATE_INT_ADD']:.1f}, both {rates['RATE_INT_MUL_ADD']:.1f}; 16-bit pair "
              f"multiply-adds {rates['RATE_PAIRS']:.1f}, with adds {rates['RATE_PAIRS_ADD']:.1f}")
    header = "| work | path | VEXA ns | against | its ns | ratio | target | met |"
    print(header)
    print("|---|---|---|---|---|---|---|---|")
    rows = [(w, p, a, t, text) for w, p, a, t, text in TARGETS]
    rows += [(w, p, a, None, "-") for w, p, a in ALSO]
    for work, path, against, target, text in rows:
        path = path or widest
        if path not in paths:
            continue
        mine = statistics.median(r[work] for r in runs[path])
        base = median_base(work, path, against)
        value = ratio(work, path, against)
        if value is None:
            print(f"| {work} | {path} | {mine:.0f} | {against} | - | - | {text} | - |")
            continue
        verdict = "-" if target is None else ("met" if value <= target else "NOT met")
        print(f"| {work} | {path} | {mine:.0f} | {against} | {base:.0f} | {value:.2f} | {text} | "
              f"{verdict} |")


if __name__ == "__main__":
    main()
