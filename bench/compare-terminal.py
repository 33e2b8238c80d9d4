#!/usr/bin/env python3
"""A typed statement in the terminal beside the same statement headless, in one run.

vexa runs as a whole process on a pseudo-terminal of 89 x 44 cells (UTF-8 locale), each
statement typed into it once the screen has shown the one before, and headless reading the same
keys from a regular file. On the terminal it draws braille, and sixel images: for those the
pseudo-terminal says its cells are 10 x 20 pixels and the script answers vexa's question as a
terminal that shows sixel images does. A statement's CPU (user + system, from the kernel's
accounting of the finished process) is that of a run with --statements statements less that of
a run with none, divided by their number; the table shows the medians of interleaved rounds and
the ratios: braille to headless, to be at most 20, and sixel to braille, at most 3. Each
statement changes panel A only: the images sent while the statements are typed are counted (at
most one a statement) and the tallest measured against the rows of cells that A's drawing
reaches, from the top of its erase (y 13500) to the bottom of its centre label (y 4190), and one
row more. The floor of a sixel statement is libsixel's own encoding of such an image (the last
a statement sent, decoded by libsixel) with the settings vexa gives it, timed in this process on
vexa's processor: the table shows it beside the sixel statement.

  bench/compare-terminal.py [--build build] [--rounds 5] [--statements 2000] [--cpu 6]
                            [--typist-cpu 7]

vexa runs pinned to --cpu; the script, which types and reads the screen, to --typist-cpu, so that
its own turns do not interleave with vexa's on one processor (as a terminal's would not).
"""

import argparse
import ctypes
import fcntl
import os
import re
import select
import shutil
import statistics
import struct
import sys
import tempfile
import termios
import time

PAST_START_UP = "\n\n\n"
STATEMENTS = ("A=SIN2X\n", "A=COS3X\n")
COLUMNS, ROWS = 89, 44
CELL_WIDTH, CELL_HEIGHT = 10, 20
TARGET = 20
SIXEL_TARGET = 3
# How long the terminal stays quiet after a frame before the next key is typed.
QUIET = 0.0005
START_QUIET = 0.3
# A terminal that shows sixel images answers the device attributes with 4; the cursor report of
# row 1, column 1 ends the answer.
SIXEL_ANSWER = b"\x1b[?63;1;2;3;4;6c\x1b[1;1R"


def cell_row(y):
    """The row of cells that normalised y falls in, on the terminal's height in pixels."""
    return int((32767 - y) * ROWS * CELL_HEIGHT / 32768) // CELL_HEIGHT


# The rows of panel A's drawing, in pixels, and a row more.
A_BAND_PX = (cell_row(4190) - cell_row(13500) + 2) * CELL_HEIGHT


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


def in_terminal(vexa, work, units, cpu, typist_cpu, graphics="braille", images=None):
    """Types each unit into a pseudo-terminal once the screen has answered the one before (a
    statement's keys as one paste, as a quick typist's reach the program), reading all it draws.
    With images (a list), the sixel images drawn while the statements are typed (after the
    units that pass the start, before EXIT) go in it, in order."""
    master, slave = os.openpty()
    pixels = (COLUMNS * CELL_WIDTH, ROWS * CELL_HEIGHT) if graphics == "sixel" else (0, 0)
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, *pixels))
    env = {k: v for k, v in os.environ.items()
           if k not in ("GSX_SCREEN", "LC_ALL", "LC_CTYPE", "TMUX", "STY")}
    env.update(LANG="C.UTF-8", TERM="xterm-256color", VEXA_GRAPHICS=graphics)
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

    drawn = []

    def drained(quiet=QUIET):
        """Waits for what the program draws next and reads it, until the terminal has been
        quiet for QUIET seconds: a frame is one write, but the pseudo-terminal may hand it over
        in pieces, and a key typed after its first piece would reach the program with the next
        statement's. False once the program has ended."""
        if not select.select([master], [], [], 5)[0]:
            return False
        while True:
            try:
                data = os.read(master, 65536)
            except OSError:
                return False
            drawn.append(data)
            if not data:
                return False
            if not select.select([master], [], [], quiet)[0]:
                return True

    if graphics == "sixel":
        while drained() and b"\x1b[6n" not in b"".join(drawn):
            pass
        os.write(master, SIXEL_ANSWER)
    drained()  # the first title page
    marks = {}
    for i, unit in enumerate(units):
        if i in (len(PAST_START_UP), len(units) - 1):
            marks[i] = sum(len(d) for d in drawn)
        os.write(master, unit.replace("\n", "\r").encode())
        # The screen that opens after the start is drawn in more than one write, with the
        # drawing of the plot area between them: it is waited for whole.
        if not drained(START_QUIET if i == len(PAST_START_UP) - 1 else QUIET):
            break
    while drained():
        pass
    if images is not None and len(marks) == 2:
        typed = b"".join(drawn)[marks[len(PAST_START_UP)]:marks[len(units) - 1]]
        images.extend(re.findall(rb"\x1bP[0-9;]*q.*?\x1b\\", typed, re.S))
    os.close(master)
    return cpu_of(pid)


def image_size(image):
    """The width and height in the image's raster attributes: "1;1;width;height."""
    found = re.search(rb'q"1;1;(\d+);(\d+)', image)
    return (int(found.group(1)), int(found.group(2))) if found else (0, 0)


# libsixel's names, as sixel.h gives them.
SIXEL_PIXELFORMAT_PAL8 = 0x83
SIXEL_DIFFUSE_NONE = 1
SIXEL_ENCODEPOLICY_FAST = 1
WRITE_FUNCTION = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.POINTER(ctypes.c_char), ctypes.c_int,
                                  ctypes.c_void_p)


def libsixel_floor(image, cpu, repeats=200):
    """Microseconds of CPU libsixel takes to encode the image (its pixels decoded by libsixel)
    as vexa has it encode them: the palette indices of the two colours given, no diffusion, the
    fast policy. None where libsixel cannot be loaded or decodes nothing."""
    try:
        sixel = ctypes.CDLL("libsixel.so.1")
    except OSError:
        return None
    pointer = ctypes.c_void_p
    sixel.sixel_dither_new.argtypes = [ctypes.POINTER(pointer), ctypes.c_int, pointer]
    sixel.sixel_output_new.argtypes = [ctypes.POINTER(pointer), WRITE_FUNCTION, pointer, pointer]
    for name in ("sixel_dither_set_palette", "sixel_dither_set_diffusion_type",
                 "sixel_dither_set_pixelformat", "sixel_output_set_encode_policy"):
        getattr(sixel, name).argtypes = [pointer, ctypes.c_void_p if "palette" in name
                                         else ctypes.c_int]
    sixel.sixel_encode.argtypes = [pointer, ctypes.c_int, ctypes.c_int, ctypes.c_int, pointer,
                                   pointer]
    sixel.sixel_decode_raw.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(pointer),
                                       ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                       ctypes.POINTER(pointer), ctypes.POINTER(ctypes.c_int),
                                       pointer]
    pixels, palette = pointer(), pointer()
    width, height, colours = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
    if sixel.sixel_decode_raw(image, len(image), ctypes.byref(pixels), ctypes.byref(width),
                              ctypes.byref(height), ctypes.byref(palette),
                              ctypes.byref(colours), None) != 0 or not pixels.value:
        return None
    screen_palette = (ctypes.c_ubyte * 6)(0, 0, 0, 255, 255, 255)
    dither, output = pointer(), pointer()
    written = WRITE_FUNCTION(lambda data, size, private: size)
    sixel.sixel_dither_new(ctypes.byref(dither), 2, None)
    sixel.sixel_dither_set_palette(dither, ctypes.addressof(screen_palette))
    sixel.sixel_dither_set_diffusion_type(dither, SIXEL_DIFFUSE_NONE)
    sixel.sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8)
    sixel.sixel_output_new(ctypes.byref(output), written, None, None)
    sixel.sixel_output_set_encode_policy(output, SIXEL_ENCODEPOLICY_FAST)
    os.sched_setaffinity(0, {cpu})
    start = time.process_time()
    for _ in range(repeats):
        sixel.sixel_encode(pixels, width, height, 1, dither, output)
    return (time.process_time() - start) / repeats * 1e6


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
    results = {"terminal": [], "headless": [], "sixel": [], "floor": []}
    images = []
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
            images.clear()
            sixel = in_terminal(vexa, work, units_of(args.statements), args.cpu,
                                args.typist_cpu, "sixel", images) - \
                in_terminal(vexa, work, units_of(0), args.cpu, args.typist_cpu, "sixel")
            os.sched_setaffinity(0, {args.cpu})
            plain = headless(vexa, work, paths[args.statements]) - headless(vexa, work, paths[0])
            results["sixel"].append(sixel / args.statements * 1e6)
            floor = libsixel_floor(images[-1], args.cpu) if images else None
            if floor is not None:
                results["floor"].append(floor)
            results["terminal"].append(terminal / args.statements * 1e6)
            results["headless"].append(plain / args.statements * 1e6)
    terminal = statistics.median(results["terminal"])
    plain = statistics.median(results["headless"])
    sixel = statistics.median(results["sixel"])
    ratio = terminal / plain if plain > 0 else float("inf")
    sixel_ratio = sixel / terminal if terminal > 0 else float("inf")
    heights = [image_size(image)[1] for image in images]
    tallest = max(heights, default=0)
    images_met = len(heights) <= args.statements and tallest <= A_BAND_PX
    floor = statistics.median(results["floor"]) if results["floor"] else None
    print(f"CPU of a typed statement, {args.rounds} rounds of {args.statements}, "
          f"vexa pinned to processor {args.cpu} (typing on {args.typist_cpu}), medians")
    print("| what | us a statement |")
    print("|---|---|")
    print(f"| terminal, braille, {COLUMNS} x {ROWS} | {terminal:.1f} |")
    print(f"| headless | {plain:.1f} |")
    print(f"| ratio (target at most {TARGET}) | {ratio:.1f} {'met' if ratio <= TARGET else 'NOT met'} |")
    print(f"| terminal, sixel, {COLUMNS} x {ROWS} cells of {CELL_WIDTH} x {CELL_HEIGHT} px | "
          f"{sixel:.1f} |")
    print(f"| sixel to braille (target at most {SIXEL_TARGET}) | {sixel_ratio:.1f} "
          f"{'met' if sixel_ratio <= SIXEL_TARGET else 'NOT met'} |")
    print(f"| sixel: images sent for {args.statements} statements; the tallest "
          f"(A's rows: {A_BAND_PX} px) | {len(heights)}; {tallest} px "
          f"{'met' if images_met else 'NOT met'} |")
    if floor is not None:
        width, height = image_size(images[-1])
        print(f"| floor: libsixel's encoding alone of the last image, {width} x {height} px | "
              f"{floor:.1f} |")
        print(f"| floor to braille | {floor / terminal:.1f} |")


if __name__ == "__main__":
    main()
