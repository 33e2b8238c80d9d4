#!/usr/bin/env python3
"""The window screen beside the terminal for the same keys, and its peak memory beside numpy's.

Starts Xvfb (unless --display names a display to use) and prints a table of medians with each
target and whether it is met:

  CPU per key and per statement, window: at most 3x the terminal's for the same keys
  peak resident memory (VmHWM), window: at most 1.5x `python3 -c 'import numpy'`'s

The CPU times come from vexa_bench (bench/window_bench.cpp and bench/terminal_bench.cpp), each
benchmark in a process of its own pinned to one processor: the window's is the CPU time of the
whole process, the terminal's that of the thread that runs the program (the other thread only
plays the terminal, reading what is written to it). A key is one of the 22 keys of
BM_KeyTypedToShown; a statement is A=SIN2X or A=COS3X typed, run and plotted.

The window's memory is vexa's own, run in a window on the display with its keys typed through
the XTEST extension (A=NOISE, C=FT(A*SINX), EXIT), measured by GNU time as compare-statement.py
does; where that cannot run, the window benchmark's high-water mark stands in (an upper bound:
that process also holds the benchmark library). Xvfb and numpy (python3-numpy) are measurement
tools only (install-deps.sh --bench); a missing numpy shows as "-".

  bench/compare-window.py [--build build] [--rounds 5] [--cpu 0] [--display :N] [--python P]
"""

import argparse
import ctypes
import ctypes.util
import importlib
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

# The peak and median readers and the numpy check are the statement comparison's.
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
statement = importlib.import_module("compare-statement")
read_peak, median, has_numpy = statement.read_peak, statement.median, statement.has_numpy

KEYS_PER_ITERATION = 22  # of BM_KeyTypedToShown: ABCDEFGH, eight rub-outs, DEBUG and Enter
GNU_TIME = "/usr/bin/time"
MEMORY_KEYS = "\r\r\ra=noise\rc=ft(a*sinx)\rexit\r"
KEYSYMS = {"=": "equal", "(": "parenleft", ")": "parenright", "*": "asterisk", "\r": "Return"}


def start_xvfb():
    """A display of Xvfb's on the first free number from 90, and its process."""
    for number in range(90, 140):
        if os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        server = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1280x1024x24",
                                   "-nolisten", "tcp"], stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        for _ in range(50):
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                return f":{number}", server
            if server.poll() is not None:
                break
            time.sleep(0.1)
        server.kill()
        server.wait()
    sys.exit("compare-window: Xvfb does not start (install-deps.sh --bench installs it)")


def run_benchmark(bench, name, cpu, rounds, env):
    """The median CPU time in microseconds and the VmHWM_kB counter of one benchmark."""
    with tempfile.TemporaryDirectory(prefix="vexa-compare-window-") as work:
        out = os.path.join(work, "out.json")
        subprocess.run(["taskset", "-c", str(cpu), bench, f"--benchmark_filter=^{name}(/|$)",
                        f"--benchmark_repetitions={rounds}", "--benchmark_out_format=json",
                        f"--benchmark_out={out}"], env=env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(out) as f:
            runs = [b for b in json.load(f)["benchmarks"] if b.get("run_type") == "iteration"]
    if not runs or any(b.get("error_occurred") for b in runs):
        return None, None
    cpu_us = statistics.median(b["cpu_time"] for b in runs)  # the benchmarks report in us
    peak = max((b["VmHWM_kB"] for b in runs if "VmHWM_kB" in b), default=None)
    return cpu_us, peak


class Keyboard:
    """Keys typed on an X display through the XTEST extension, to the window under the pointer."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XKeycodeToKeysym.restype = ctypes.c_ulong
        self.x11.XKeycodeToKeysym.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(display.encode())
        if not self.display:
            raise OSError(f"cannot open display {display}")
        self.shift = self.code("Shift_L")

    def code(self, keysym_name):
        keysym = self.x11.XStringToKeysym(keysym_name.encode())
        return self.x11.XKeysymToKeycode(self.display, keysym)

    def point_at(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x11.XFlush(self.display)

    def type(self, keys, pause=0.02):
        for key in keys:
            name = KEYSYMS.get(key, key)
            keysym = self.x11.XStringToKeysym(name.encode())
            code = self.x11.XKeysymToKeycode(self.display, keysym)
            shifted = self.x11.XKeycodeToKeysym(self.display, code, 0) != keysym
            if shifted:
                self.xtst.XTestFakeKeyEvent(self.display, self.shift, 1, 0)
            self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
            self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
            if shifted:
                self.xtst.XTestFakeKeyEvent(self.display, self.shift, 0, 0)
            self.x11.XFlush(self.display)
            time.sleep(pause)

    def close(self):
        self.x11.XCloseDisplay(self.display)


def window_peak(vexa, data, display, cpu):
    """vexa's peak resident kilobytes in a window on display, its keys typed into it; None when
    it cannot be measured."""
    if not os.access(GNU_TIME, os.X_OK):
        return None
    with tempfile.TemporaryDirectory(prefix="vexa-compare-window-") as work:
        shutil.copy(data, work)
        with open(os.path.join(work, "ASSIGN.SYS"), "w", newline="") as f:
            f.write("01 IBMHERP3.SYS\r\n:EOA")
        peak_file = os.path.join(work, "peak.txt")
        env = {k: v for k, v in os.environ.items() if not k.startswith("GSX_")}
        env.update(DISPLAY=display, GSX_SCREEN="window")
        program = subprocess.Popen(["taskset", "-c", str(cpu), GNU_TIME, "-f", "%M", "-o",
                                    peak_file, vexa], cwd=work, env=env,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            keyboard = Keyboard(display)
        except OSError:
            program.send_signal(signal.SIGINT)
            program.wait()
            return None
        try:
            time.sleep(1.0)  # the window opens, centred on the screen
            keyboard.point_at(640, 512)
            keyboard.type(MEMORY_KEYS)
            program.wait(timeout=20)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()
            return None
        finally:
            keyboard.close()
        return read_peak(peak_file) if program.returncode == 0 else None


def numpy_peak(python):
    """`import numpy`'s peak resident kilobytes under GNU time; None without numpy."""
    with tempfile.NamedTemporaryFile() as peak_file:
        done = subprocess.run([GNU_TIME, "-f", "%M", "-o", peak_file.name, python, "-c",
                               "import numpy"], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
        return read_peak(peak_file.name) if done.returncode == 0 else None


def find_numpy_python(asked):
    for python in [asked] if asked else ["python3", "/usr/bin/python3"]:
        if shutil.which(python) and has_numpy(python):
            return python
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default="build", help="build tree holding vexa and vexa_bench")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--cpu", type=int, default=0)
    parser.add_argument("--display", help="an X display to use instead of starting Xvfb")
    parser.add_argument("--python", help="the python that has numpy (default: the first found)")
    args = parser.parse_args()

    vexa = os.path.abspath(os.path.join(args.build, "vexa"))
    data = os.path.abspath(os.path.join(args.build, "vexa.dat"))
    bench = os.path.abspath(os.path.join(args.build, "bench", "vexa_bench"))
    for path in (vexa, data, bench):
        if not os.path.exists(path):
            sys.exit(f"compare-window: no {os.path.basename(path)} in {args.build}")

    server = None
    display = args.display
    if display is None:
        display, server = start_xvfb()
    try:
        env = {k: v for k, v in os.environ.items() if not k.startswith("GSX_")}
        env["DISPLAY"] = display
        figures = {}
        for name in ("BM_KeyTypedToShown", "BM_WindowKeyTypedToShown",
                     "BM_StatementTypedToDrawn", "BM_WindowStatementTypedToDrawn"):
            figures[name] = run_benchmark(bench, name, args.cpu, args.rounds, env)
        peaks = [window_peak(vexa, data, display, args.cpu) for _ in range(args.rounds)]
    finally:
        if server is not None:
            server.terminate()
            server.wait()
    python = find_numpy_python(args.python)
    numpy_kb = median([numpy_peak(python) for _ in range(args.rounds)]) if python else None
    window_kb = median(peaks)
    window_kb_source = "vexa in a window"
    if window_kb is None:
        window_kb = figures["BM_WindowStatementTypedToDrawn"][1]
        window_kb_source = "the window benchmark's process, an upper bound"

    print(f"vexa: {vexa}; display {display}; {args.rounds} rounds pinned to cpu {args.cpu}; "
          "medians")
    print()
    print("| work | window | terminal | ratio | target | met |")
    print("|---|---|---|---|---|---|")

    def row(work, window, terminal, limit, unit, target):
        if window is None or terminal is None:
            ratio, met = "-", "-"
        else:
            ratio, met = f"{window / terminal:.2f}x", "yes" if window <= limit * terminal else "no"
        shown = [("-" if v is None else f"{v:.1f} {unit}") for v in (window, terminal)]
        print(f"| {work} | {shown[0]} | {shown[1]} | {ratio} | {target} | {met} |")

    def per(name, count=1):
        cpu_us = figures[name][0]
        return None if cpu_us is None else cpu_us / count

    row("CPU per key", per("BM_WindowKeyTypedToShown", KEYS_PER_ITERATION),
        per("BM_KeyTypedToShown", KEYS_PER_ITERATION), 3, "us",
        "at most 3x the terminal's")
    row("CPU per statement", per("BM_WindowStatementTypedToDrawn"),
        per("BM_StatementTypedToDrawn"), 3, "us", "at most 3x the terminal's")
    mb = [None if v is None else v / 1024 for v in (window_kb, numpy_kb)]
    if mb[0] is None or mb[1] is None:
        ratio, met = "-", "-"
    else:
        ratio, met = f"{mb[0] / mb[1]:.2f}x", "yes" if mb[0] <= 1.5 * mb[1] else "no"
    shown = ["-" if v is None else f"{v:.1f} MB" for v in mb]
    print(f"| peak resident memory (VmHWM), window | {shown[0]} ({window_kb_source}) | "
          f"{shown[1]} (`import numpy`) | {ratio} | at most 1.5x `import numpy`'s | {met} |")


if __name__ == "__main__":
    main()
