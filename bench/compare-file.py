#!/usr/bin/python3
"""FILE of a large numeric file, paged to its end, beside numpy.loadtxt and `wc -l`, in one run.

vexa runs headless without a trace: FILE, the file's name, then S until the last window (one S a
128 numbers after the first 256), then EXIT. numpy.loadtxt reads the same file into an array;
`wc -l` counts its lines, the floor of reading it at all. Every program runs pinned to one
processor (this script pins itself, the children inherit it), in interleaved rounds; each ratio
is the median of the rounds' own ratios. Peak resident memory comes from GNU time.

  target: at most 0.4 x numpy.loadtxt's time, peak memory at most 4 MB

The data (1 GB of lines as SAVE writes them) is made by bench/file-data.py when --data names no
file yet. numpy (python3-numpy) is a measuring tool only: scripts/install-deps.sh --bench.

  bench/compare-file.py [--build build] [--data /tmp/vexa-file-1g.dat] [--rounds 7] [--cpu 0]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

GNU_TIME = "/usr/bin/time"
LOADTXT = "import sys, numpy; numpy.loadtxt(sys.argv[1])"
# The first window holds 256 numbers; each S moves it on by 128.
FIRST_WINDOW, SCROLL = 256, 128


def timed(command, stdin_path=os.devnull, cwd=None, env=None):
    """Wall seconds and peak resident kilobytes of one run (output thrown away)."""
    with tempfile.NamedTemporaryFile(mode="r") as peak, open(stdin_path, "rb") as keys:
        start = time.perf_counter()
        subprocess.run([GNU_TIME, "-f", "%M", "-o", peak.name] + command, stdin=keys,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=cwd, env=env,
                       check=True)
        wall = time.perf_counter() - start
        return wall, int(peak.read().split()[-1])


def line_count(path):
    return int(subprocess.run(["wc", "-l", path], capture_output=True, text=True,
                              check=True).stdout.split()[0])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--data", default="/tmp/vexa-file-1g.dat")
    parser.add_argument("--size", type=int, default=1_000_000_000, help="bytes of a new --data")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--cpu", type=int, default=0)
    parser.add_argument("--python", default="/usr/bin/python3", help="the python that has numpy")
    args = parser.parse_args()

    vexa = os.path.abspath(os.path.join(args.build, "vexa"))
    data_file = os.path.abspath(os.path.join(args.build, "vexa.dat"))
    if not os.access(vexa, os.X_OK) or not os.path.exists(data_file):
        sys.exit(f"compare-file: no vexa and vexa.dat in {args.build}")
    if not os.access(GNU_TIME, os.X_OK):
        sys.exit("compare-file: GNU time (/usr/bin/time) is needed for the peak memory")
    os.sched_setaffinity(0, {args.cpu})
    data = os.path.abspath(args.data)
    if not os.path.exists(data):
        maker = os.path.join(os.path.dirname(os.path.abspath(__file__)), "file-data.py")
        subprocess.run([sys.executable, maker, data, "--size", str(args.size)], check=True)
    numbers = line_count(data)
    scrolls = max(0, (numbers - FIRST_WINDOW) // SCROLL + 1)

    with tempfile.TemporaryDirectory(prefix="vexa-compare-file-") as work:
        shutil.copy(data_file, work)
        with open(os.path.join(work, "ASSIGN.SYS"), "w", newline="") as f:
            f.write("01 IBMHERP3.SYS\r\n:EOA")
        os.symlink(data, os.path.join(work, "data.dat"))
        keys = os.path.join(work, "file.keys")
        with open(keys, "w") as f:
            f.write("\n\n\nFILE\nDATA.DAT\n" + "S" * scrolls + "\nEXIT\n")
        env = dict(os.environ, GSX_SCREEN="headless")
        env.pop("GSX_TRACE", None)
        env.pop("GSX_SNAPSHOT", None)

        runs = {"vexa": [], "numpy": [], "wc": []}
        for _ in range(args.rounds):
            runs["vexa"].append(timed([vexa], keys, cwd=work, env=env))
            runs["numpy"].append(timed([args.python, "-c", LOADTXT, data]))
            runs["wc"].append(timed(["wc", "-l", data]))

    def med(name, index):
        return statistics.median(r[index] for r in runs[name])

    ratio = statistics.median(v[0] / n[0] for v, n in zip(runs["vexa"], runs["numpy"]))
    wc_ratio = statistics.median(v[0] / w[0] for v, w in zip(runs["vexa"], runs["wc"]))
    peak_mb = med("vexa", 1) / 1024
    met = "met" if ratio <= 0.4 and peak_mb <= 4 else "NOT met"
    size_gb = os.path.getsize(data) / 1e9
    print(f"FILE of {data} ({size_gb:.2f} GB, {numbers} numbers, {scrolls} scrolls), pinned to "
          f"cpu {args.cpu}, {args.rounds} interleaved rounds, medians")
    print("| work | VEXA | numpy.loadtxt | wc -l | VEXA / numpy | target |")
    print("|---|---|---|---|---|---|")
    print(f"| FILE paged to its end | {med('vexa', 0):.2f} s, {peak_mb:.1f} MB | "
          f"{med('numpy', 0):.2f} s, {med('numpy', 1) / 1024:.0f} MB | {med('wc', 0):.3f} s "
          f"(VEXA {wc_ratio:.0f}x) | {ratio:.3f} | <= 0.4 x numpy, <= 4 MB: {met} |")


if __name__ == "__main__":
    main()
