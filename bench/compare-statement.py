#!/usr/bin/env python3
"""A typed statement, start-up and peak memory of vexa beside numpy and Octave, in one run.

Every command runs pinned to one processor (taskset), in interleaved rounds; the table shows the
medians and whether each target is met:

  C=FT(A*SINX) typed, computed and plotted, headless: at least 5x faster than numpy, 20x than Octave
  start-up to the first key read, then EXIT: at most 1/30 of `python3 -c 'import numpy'`
  peak resident memory (VmHWM), headless and terminal: at most 1/5 of `import numpy`'s

vexa's statement is timed as a whole process reading many statements from a regular file, less
the same process with none; numpy and Octave do the same computation in a loop of their own: the
complex product, the centred transform scaled by 1/256, and the plot of its real part (extremes,
the 256 heights of the curve, the two value labels). numpy (python3-numpy) and Octave are
measurement tools only: a missing one shows as "-".

  bench/compare-statement.py [--build build] [--rounds 5] [--statements 20000] [--cpu 0]
"""

import argparse
import os
import pty
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

PAST_START_UP = "\n\n\n"
STATEMENT = "C=FT(A*SINX)\n"

NUMPY_LOOP = r"""
import sys, time
import numpy as np
u = np.arange(256) - 128
A = np.random.default_rng(1).standard_normal(256) + 0j
SINX = np.sin(2 * 3.14159265 * u / 256) + 0j
H, BASE = 8400, 23400
def statement(A):
    C = np.fft.fftshift(np.fft.fft(np.fft.ifftshift(A * SINX))) / 256
    re = C.real
    lo, hi = re.min(), re.max()
    scale = H / (hi - lo) if hi != lo else H
    y = BASE + ((re - lo) * scale).astype(np.int32)
    return y, "%.2G" % lo, "%.2G" % hi
n = int(sys.argv[1])
for _ in range(n // 10): statement(A)
t = time.perf_counter()
for _ in range(n): statement(A)
print((time.perf_counter() - t) / n * 1e6)
"""

OCTAVE_LOOP = r"""
u = (0:255) - 128; A = complex(randn(1, 256)); SINX = complex(sin(2 * 3.14159265 * u / 256));
H = 8400; BASE = 23400; n = %d;
for k = 1:n
  C = fftshift(fft(ifftshift(A .* SINX))) / 256; re = real(C); lo = min(re); hi = max(re);
  if hi != lo scale = H / (hi - lo); else scale = H; end
  y = BASE + fix((re - lo) * scale); a = sprintf('%%.2G', lo); b = sprintf('%%.2G', hi);
end
tic;
for k = 1:n
  C = fftshift(fft(ifftshift(A .* SINX))) / 256; re = real(C); lo = min(re); hi = max(re);
  if hi != lo scale = H / (hi - lo); else scale = H; end
  y = BASE + fix((re - lo) * scale); a = sprintf('%%.2G', lo); b = sprintf('%%.2G', hi);
end
printf('%%.6f\n', toc / n * 1e6);
"""


def pinned(cpu, command):
    return ["taskset", "-c", str(cpu)] + command


def run_measured(command, stdin=None, env=None, cwd=None):
    """Wall seconds, peak resident kilobytes (the kernel's VmHWM of the process) and output."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdin=stdin, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, env=env, cwd=cwd)
    out = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    process.stdout.close()
    return wall, usage.ru_maxrss, out


def run_in_terminal(command, keys, env, cwd):
    """Peak resident kilobytes of a run on a pseudo-terminal of 100 x 40, keys typed into it."""
    pid, master = pty.fork()
    if pid == 0:
        os.chdir(cwd)
        os.execvpe(command[0], command, env)
    os.set_blocking(master, False)
    typed = False
    started = time.monotonic()
    while True:
        ready, _, _ = select.select([master], [], [], 0.05)
        if ready:
            try:
                os.read(master, 65536)
            except OSError:
                break
        if not typed and time.monotonic() - started > 0.3:
            os.write(master, keys.replace("\n", "\r").encode())
            typed = True
        done, status, usage = os.wait4(pid, os.WNOHANG)
        if done:
            break
        if time.monotonic() - started > 20:
            os.kill(pid, 9)
    if not done:
        _, status, usage = os.wait4(pid, 0)
    os.close(master)
    return usage.ru_maxrss


def octave_command():
    for name in ("octave-cli", "octave"):
        path = shutil.which(name)
        if path:
            return [path, "--norc", "--no-gui", "-q"] if name == "octave" else [path, "--norc", "-q"]
    return None


def has_numpy(python):
    return subprocess.run([python, "-c", "import numpy"], stderr=subprocess.DEVNULL).returncode == 0


def median(values):
    return statistics.median(values) if values else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default="build", help="build tree holding vexa and vexa.dat")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--statements", type=int, default=20000)
    parser.add_argument("--cpu", type=int, default=0)
    parser.add_argument("--python", default="python3", help="the python that has numpy")
    args = parser.parse_args()

    vexa = os.path.abspath(os.path.join(args.build, "vexa"))
    data = os.path.abspath(os.path.join(args.build, "vexa.dat"))
    if not os.access(vexa, os.X_OK) or not os.path.exists(data):
        sys.exit(f"compare-statement: no vexa and vexa.dat in {args.build}")
    numpy = has_numpy(args.python)
    octave = octave_command()

    with tempfile.TemporaryDirectory(prefix="vexa-compare-") as work:
        shutil.copy(data, work)
        with open(os.path.join(work, "ASSIGN.SYS"), "w", newline="") as f:
            f.write("01 IBMHERP3.SYS\r\n:EOA")
        start_keys = os.path.join(work, "start.keys")
        many_keys = os.path.join(work, "many.keys")
        with open(start_keys, "w") as f:
            f.write(PAST_START_UP + "A=NOISE\nEXIT\n")
        with open(many_keys, "w") as f:
            f.write(PAST_START_UP + "A=NOISE\n" + STATEMENT * args.statements + "EXIT\n")
        env = dict(os.environ, GSX_SCREEN="headless")
        env.pop("GSX_TRACE", None)
        env.pop("GSX_SNAPSHOT", None)

        def vexa_run(keys):
            with open(keys, "rb") as stdin:
                return run_measured(pinned(args.cpu, [vexa]), stdin=stdin, env=env, cwd=work)

        results = {k: [] for k in ("vexa_stmt", "vexa_start", "vexa_rss", "vexa_term_rss",
                                   "numpy_stmt", "numpy_start", "numpy_rss", "octave_stmt",
                                   "octave_start")}
        loop_n = 20000
        for _ in range(args.rounds):
            empty_wall, rss, _ = vexa_run(start_keys)
            results["vexa_start"].append(empty_wall)
            results["vexa_rss"].append(rss)
            many_wall, rss, _ = vexa_run(many_keys)
            results["vexa_rss"].append(rss)
            results["vexa_stmt"].append((many_wall - empty_wall) / args.statements * 1e6)
            term_env = dict(env, GSX_SCREEN="terminal", TERM="xterm-256color")
            results["vexa_term_rss"].append(run_in_terminal(
                pinned(args.cpu, [vexa]), PAST_START_UP + "A=NOISE\n" + STATEMENT + "EXIT\n",
                term_env, work))
            if numpy:
                wall, rss, _ = run_measured(pinned(args.cpu, [args.python, "-c", "import numpy"]))
                results["numpy_start"].append(wall)
                results["numpy_rss"].append(rss)
                _, _, out = run_measured(pinned(args.cpu, [args.python, "-c", NUMPY_LOOP,
                                                           str(loop_n)]))
                results["numpy_stmt"].append(float(out))
            if octave:
                wall, _, _ = run_measured(pinned(args.cpu, octave + ["--eval", ""]))
                results["octave_start"].append(wall)
                _, _, out = run_measured(pinned(args.cpu, octave + ["--eval",
                                                                    OCTAVE_LOOP % (loop_n // 4)]))
                results["octave_stmt"].append(float(out.split()[-1]))

    m = {k: median(v) for k, v in results.items()}
    print(f"vexa: {vexa}; {args.rounds} rounds pinned to cpu {args.cpu}; medians")
    print()
    print("| work | VEXA | numpy | Octave | target | met |")
    print("|---|---|---|---|---|---|")

    def us(v):
        return "-" if v is None else f"{v:.2f} us"

    def ms(v):
        return "-" if v is None else f"{v * 1e3:.1f} ms"

    def mb(v):
        return "-" if v is None else f"{v / 1024:.1f} MB"

    def verdict(ok):
        return "-" if ok is None else ("yes" if ok else "no")

    s = m["vexa_stmt"]
    ok = None
    ratios = []
    if m["numpy_stmt"] is not None:
        ratios.append(f"{m['numpy_stmt'] / s:.1f}x numpy")
        ok = m["numpy_stmt"] / s >= 5
    if m["octave_stmt"] is not None:
        ratios.append(f"{m['octave_stmt'] / s:.1f}x Octave")
        ok = (ok is not False) and m["octave_stmt"] / s >= 20
    print(f"| `C=FT(A*SINX)` typed, computed and plotted, headless | {us(s)} | "
          f"{us(m['numpy_stmt'])} | {us(m['octave_stmt'])} | at least 5x faster than numpy, "
          f"20x faster than Octave ({', '.join(ratios) or 'no comparison'}) | {verdict(ok)} |")

    s = m["vexa_start"]
    ok = None if m["numpy_start"] is None else s <= m["numpy_start"] / 30
    share = "" if m["numpy_start"] is None else f" (1/{m['numpy_start'] / s:.1f})"
    print(f"| start-up to the first key read, then EXIT | {ms(s)} | {ms(m['numpy_start'])} "
          f"(`import numpy`) | {ms(m['octave_start'])} | at most 1/30 of `import numpy`{share} "
          f"| {verdict(ok)} |")

    peak = max(m["vexa_rss"], m["vexa_term_rss"])
    ok = None if m["numpy_rss"] is None else peak <= m["numpy_rss"] / 5
    share = "" if m["numpy_rss"] is None else f" (1/{m['numpy_rss'] / peak:.1f})"
    print(f"| peak resident memory (VmHWM), headless and terminal | {mb(m['vexa_rss'])}, "
          f"{mb(m['vexa_term_rss'])} | {mb(m['numpy_rss'])} (`import numpy`) | - | at most 1/5 "
          f"of `import numpy`'s{share} | {verdict(ok)} |")


if __name__ == "__main__":
    main()
