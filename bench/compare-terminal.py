#!/usr/bin/env python3
"""A typed statement in the terminal beside the same statement headless, in one run.

vexa runs as a whole process on a pseudo-terminal of 89 x 44 cells (braille, UTF-8 locale), each
statement typed into it once the screen has shown the one before, and headless reading the same
keys from a regular file. A statement's CPU
(user + system, from the kernel's accounting of the finished process) is that of a run with
--statements statements less that of a run with none, divided by their number; the table shows
the medians of interleaved rounds and the ratio of the two, which is to be at most 20.

  bench/compare-terminal.py [--build build] [--rounds 5] [--statements 2000] [--cpu 6]
                            [--typist-cpu 7]

vexa runs pinned to --cpu; the script, which types and reads the screen, to --typist-cpu, so that
its own turns do not interleave with vexa's on one processor (as a terminal's would not).
"""

import argparse
import fcntl
import os
import select
import shutil
import statistics
import struct
import sys
import tempfile
import termios

PAST_START_UP = "\n\n\n"
STATEMENTS = ("A=SIN2X\n", "A=COS3X\n")
COLUMNS, ROWS = 89, 44
TARGET = 20


def units_of(statements):
    """What is typed, in the turns it is typed in: a key for each title page and the summary,
    then each statement whole, then EXIT."""
    return list(PAST_START_UP) + [STATEMENTS[i % 2] for i in range(statements)] + ["EXIT\n"]


def cpu_of(pid):
    """User plus system seconds of the finished child."""
    _, _, usage = os.wait4(pid, 0)
    return usage.ru_utime + usage.ru_stime


def headless(vexa, work, keys_path):
    env = dict(os.environ, GSX_SCREEN="headless")
    here = os.getcwd()
    os.chdir(work)
    try:
        pid = os.posix_spawn(vexa, [vexa], env, file_actions=[
            (os.POSIX_SPAWN_OPEN, 0, keys_path, os.O_RDONLY, 0),
            (os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
            (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)])
    finally:
        os.chdir(here)
    return cpu_of(pid)


def in_terminal(vexa, work, units, cpu, typist_cpu):
    """Types each unit into a pseudo-terminal once the screen has answered the one before (a
    statement's keys as one paste, as a quick typist's reach the program), reading all it draws."""
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
    env = {k: v for k, v in os.environ.items() if k not in ("GSX_SCREEN", "LC_ALL", "LC_CTYPE")}
    env.update(LANG="C.UTF-8", TERM="xterm-256color")
    here = os.getcwd()
    os.chdir(work)
    os.sched_setaffinity(0, {cpu})  # the child's, inherited
    try:
        pid = os.posix_spawn(vexa, [vexa], env, file_actions=[
            (os.POSIX_SPAWN_DUP2, slave, 0), (os.POSIX_SPAWN_DUP2, slave, 1),
            (os.POSIX_SPAWN_DUP2, slave, 2)], setsid=True)
    finally:
        os.chdir(here)
        os.sched_setaffinity(0, {typist_cpu})
    os.close(slave)

    def drained():
        """Waits for what the program draws next and reads it; False once it has ended."""
        if not select.select([master], [], [], 5)[0]:
            return False
        try:
            return bool(os.read(master, 65536))
        except OSError:
            return False

    drained()  # the first title page
    for unit in units:
        os.write(master, unit.replace("\n", "\r").encode())
        if not drained():
            break
    while drained():
        pass
    os.close(master)
    return cpu_of(pid)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default="build", help="build tree holding vexa and vexa.dat")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--statements", type=int, default=2000)
    parser.add_argument("--cpu", type=int, default=6)
    parser.add_argument("--typist-cpu", type=int, default=7)
    args = parser.parse_args()

    vexa = os.path.abspath(os.path.join(args.build, "vexa"))
    data = os.path.abspath(os.path.join(args.build, "vexa.dat"))
    if not os.access(vexa, os.X_OK) or not os.path.exists(data):
        sys.exit(f"compare-terminal: no vexa and vexa.dat in {args.build}")
    os.sched_setaffinity(0, {args.cpu})
    results = {"terminal": [], "headless": []}
    with tempfile.TemporaryDirectory(prefix="vexa-terminal-") as work:
        shutil.copy(data, work)
        with open(os.path.join(work, "ASSIGN.SYS"), "w", newline="") as f:
            f.write("01 IBMHERP3.SYS\r\n:EOA")
        paths = {}
        for n in (0, args.statements):
            paths[n] = os.path.join(work, f"{n}.keys")
            with open(paths[n], "w") as f:
                f.write("".join(units_of(n)))
        for _ in range(args.rounds):
            # Interleaved: each kind's run with statements and without, in turn.
            terminal = in_terminal(vexa, work, units_of(args.statements), args.cpu,
                                   args.typist_cpu) - \
                in_terminal(vexa, work, units_of(0), args.cpu, args.typist_cpu)
            os.sched_setaffinity(0, {args.cpu})
            plain = headless(vexa, work, paths[args.statements]) - headless(vexa, work, paths[0])
            results["terminal"].append(terminal / args.statements * 1e6)
            results["headless"].append(plain / args.statements * 1e6)
    terminal = statistics.median(results["terminal"])
    plain = statistics.median(results["headless"])
    ratio = terminal / plain if plain > 0 else float("inf")
    print(f"CPU of a typed statement, {args.rounds} rounds of {args.statements}, "
          f"vexa pinned to processor {args.cpu} (typing on {args.typist_cpu}), medians")
    print("| what | us a statement |")
    print("|---|---|")
    print(f"| terminal, braille, {COLUMNS} x {ROWS} | {terminal:.1f} |")
    print(f"| headless | {plain:.1f} |")
    print(f"| ratio (target at most {TARGET}) | {ratio:.1f} {'met' if ratio <= TARGET else 'NOT met'} |")


if __name__ == "__main__":
    main()
