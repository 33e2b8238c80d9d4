#!/usr/bin/env python3
"""A typed statement, start-up and peak memory of vexa beside numpy and Octave, in one run.

Every command runs pinned to one processor, in interleaved rounds; the table shows the medians
and whether each target is met. The script pins itself and its children inherit the processor,
so that no pinning program (taskset) is started, and timed, in front of each command: such a
program's own start is as long as vexa's.

  C=FT(A*SINX) typed, computed and plotted, headless: at least 10x faster than numpy, 40x than Octave
  start-up to the first key read, then EXIT: at most 1/30 of `python3 -c 'import numpy'`
  peak resident memory (VmHWM), headless and terminal: at most 1/5 of `import numpy`'s

vexa's statement is timed as a whole process reading many statements from a regular file, less
the same process with none; numpy and Octave do the same computation in a loop of their own: the
complex product, the centred transform scaled by 1/256, and the plot of its real part (extremes,
the 256 heights of the curve, the two value labels). numpy (python3-numpy) and Octave are
measurement tools only: a missing one shows as "-".

Each round times --starts starts of vexa and of `import numpy`, taking turns.

  bench/compare-statement.py [--build build] [--rounds 5] [--starts 10] [--statements 20000]
                             [--cpu 0] [--python /usr/bin/python3]
"""

import argparse
import os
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


def spawn(command, stdin_path=None, stdout_fd=None, tty_fd=None, env=None, cwd=None):
    """Starts command with posix_spawn, whose child shares this process's memory until it runs
    the program, so that its peak resident memory is the program's own and not a copy of this
    interpreter's (as a fork would make it)."""
    actions = []
    if tty_fd is not None:
        actions += [(os.POSIX_SPAWN_DUP2, tty_fd, target) for target in (0, 1, 2)]
    else:
        actions.append((os.POSIX_SPAWN_OPEN, 0, stdin_path or os.devnull, os.O_RDONLY, 0))
        if stdout_fd is not None:
            actions.append((os.POSIX_SPAWN_DUP2, stdout_fd, 1))
        else:
            actions.append((os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0))
        actions.append((os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0))
    here = os.getcwd()
    if cwd:
        os.chdir(cwd)
    try:
        return os.posix_spawnp(command[0], command, env if env is not None else os.environ,
                               file_actions=actions)
    finally:
        os.chdir(here)


GNU_TIME = "/usr/bin/time"


def with_peak(command, peak_file):
    """The command run under GNU time, which writes its peak resident kilobytes to peak_file.
    A process started from a large one (this interpreter) carries that one's high-water mark
    into the program it runs; GNU time's own is small, so what it reports is the program's."""
    if not os.access(GNU_TIME, os.X_OK):
        return command
    return [GNU_TIME, "-f", "%M", "-o", peak_file] + command


def read_peak(peak_file):
    try:
        with open(peak_file) as f:
            return int(f.read().split()[-1])
    except (OSError, ValueError, IndexError):
        return None


def run_measured(command, stdin_path=None, env=None, cwd=None, peak_file=None):
    """Wall seconds, peak resident kilobytes (None unless asked for and GNU time is there) and
    standard output of one run."""
    if peak_file:
        command = with_peak(command, peak_file)
    read_end, write_end = os.pipe()
    start = time.perf_counter()
    pid = spawn(command, stdin_path, write_end, env=env, cwd=cwd)
    os.close(write_end)
    out = b""
    while chunk := os.read(read_end, 65536):
        out += chunk
    os.waitpid(pid, 0)
    wall = time.perf_counter() - start
    os.close(read_end)
    return wall, read_peak(peak_file) if peak_file else None, out


def run_in_terminal(command, keys, env, cwd, peak_file):
    """Peak resident kilobytes of a run on a pseudo-terminal, its keys typed into it."""
    master, slave = os.openpty()
    pid = spawn(with_peak(command, peak_file), tty_fd=slave, env=env, cwd=cwd)
    os.close(slave)
    os.write(master, keys.replace("\n", "\r").encode())
    # Drain what the screen writes until the program has closed the terminal.
    while select.select([master], [], [], 5)[0]:
        try:
            if not os.read(master, 65536):
                break
        except OSError:
            break
    os.waitpid(pid, 0)
    os.close(master)
    return read_peak(peak_file)


def octave_command():
    for name in ("octave-cli", "octave"):
        path = shutil.which(name)
        if path:
            return [path, "--norc", "--no-gui", "-q"] if name == "octave" else [path, "--norc", "-q"]
    return None


def has_numpy(python):
    return subprocess.run([python, "-c", "import numpy"], stderr=subprocess.DEVNULL).returncode == 0


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default="build", help="build tree holding vexa and vexa.dat")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--starts", type=int, default=10, help="start-ups timed in a round")
    parser.add_argument("--statements", type=int, default=20000)
    parser.add_argument("--cpu", type=int, default=0)
    parser.add_argument("--python", default="/usr/bin/python3", help="the python that has numpy")
    args = parser.parse_args()

    vexa = os.path.abspath(os.path.join(args.build, "vexa"))
    data = os.path.abspath(os.path.join(args.build, "vexa.dat"))
    if not os.access(vexa, os.X_OK) or not os.path.exists(data):
        sys.exit(f"compare-statement: no vexa and vexa.dat in {args.build}")
    numpy = has_numpy(args.python)
    os.sched_setaffinity(0, {args.cpu})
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

        peak_file = os.path.join(work, "peak.txt")

        def vexa_run(keys):
            return run_measured([vexa], stdin_path=keys, env=env, cwd=work, peak_file=peak_file)

        results = {k: [] for k in ("vexa_stmt", "vexa_start", "vexa_rss", "vexa_term_rss",
                                   "numpy_stmt", "numpy_start", "numpy_rss", "octave_stmt",
                                   "octave_start")}
        loop_n = 20000
        for _ in range(args.rounds):
            starts = []
            for _ in range(args.starts):
                starts.append(run_measured([vexa], stdin_path=start_keys, env=env, cwd=work)[0])
                if numpy:
                    wall, _, _ = run_measured([args.python, "-c", "import numpy"])
                    results["numpy_start"].append(wall)
            results["vexa_start"] += starts
            empty_wall = statistics.median(starts)
            many_wall, _, _ = run_measured([vexa], stdin_path=many_keys, env=env, cwd=work)
            _, rss, _ = vexa_run(start_keys)
            results["vexa_rss"].append(rss)
            results["vexa_stmt"].append((many_wall - empty_wall) / args.statements * 1e6)
            term_env = dict(env, GSX_SCREEN="terminal", TERM="xterm-256color")
            results["vexa_term_rss"].append(run_in_terminal(
                [vexa], PAST_START_UP + "A=NOISE\n" + STATEMENT + "EXIT\n",
                term_env, work, peak_file))
            if numpy:
                _, rss, _ = run_measured([args.python, "-c", "import numpy"], peak_file=peak_file)
                results["numpy_rss"].append(rss)
                _, _, out = run_measured([args.python, "-c", NUMPY_LOOP, str(loop_n)])
                results["numpy_stmt"].append(float(out))
            if octave:
                wall, _, _ = run_measured(octave + ["--eval", ""])
                results["octave_start"].append(wall)
                _, _, out = run_measured(octave + ["--eval", OCTAVE_LOOP % (loop_n // 4)])
                results["octave_stmt"].append(float(out.split()[-1]))

    m = {k: median(v) for k, v in results.items()}
    print(f"vexa: {vexa}; {args.rounds} rounds of {args.starts} start-ups pinned to cpu "
          f"{args.cpu}; medians")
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
        ok = m["numpy_stmt"] / s >= 10
    if m["octave_stmt"] is not None:
        ratios.append(f"{m['octave_stmt'] / s:.1f}x Octave")
        ok = (ok is not False) and m["octave_stmt"] / s >= 40
    print(f"| `C=FT(A*SINX)` typed, computed and plotted, headless | {us(s)} | "
          f"{us(m['numpy_stmt'])} | {us(m['octave_stmt'])} | at least 10x faster than numpy, "
          f"40x faster than Octave ({', '.join(ratios) or 'no comparison'}) | {verdict(ok)} |")

    s = m["vexa_start"]
    ok = None if m["numpy_start"] is None else s <= m["numpy_start"] / 30
    share = "" if m["numpy_start"] is None else f" (1/{m['numpy_start'] / s:.1f})"
    print(f"| start-up to the first key read, then EXIT | {ms(s)} | {ms(m['numpy_start'])} "
          f"(`import numpy`) | {ms(m['octave_start'])} | at most 1/30 of `import numpy`{share} "
          f"| {verdict(ok)} |")

    peaks = [v for v in (m["vexa_rss"], m["vexa_term_rss"]) if v is not None]
    peak = max(peaks) if peaks else None
    ok = None if m["numpy_rss"] is None or peak is None else peak <= m["numpy_rss"] / 5
    share = "" if ok is None else f" (1/{m['numpy_rss'] / peak:.1f})"
    print(f"| peak resident memory (VmHWM), headless and terminal | {mb(m['vexa_rss'])}, "
          f"{mb(m['vexa_term_rss'])} | {mb(m['numpy_rss'])} (`import numpy`) | - | at most 1/5 "
          f"of `import numpy`'s{share} | {verdict(ok)} |")


if __name__ == "__main__":
    main()
