#!/usr/bin/python3
"""The VEXA kernel beside the Python kernel (ipykernel, numpy and matplotlib inline), in one run.

Both kernels are started by jupyter_client's KernelManager, pinned to one processor (the script
pins itself and its kernels inherit it), in interleaved rounds; the table shows the medians and
whether each target is met.

  start to the first cell's reply (a plot): at most 1/3 of the Python kernel's, whose first cell
  imports numpy and matplotlib and draws the same signal
  a cell of ten statements and its PNG: at most 1/5 of the same work in the Python kernel

The floor row starts the Python kernel with a first cell that does nothing: what any kernel
built on ipykernel, as the VEXA kernel is, costs before its first reply.

python3-numpy and python3-matplotlib are measuring tools only.

  bench/compare-jupyter.py [--build build] [--rounds 7] [--cpu 11]
"""

import argparse
import os
import statistics
import tempfile
import time

VEXA_FIRST = "A=SINX+0.3*NOISE"
PYTHON_FIRST = """import numpy as np
import matplotlib
matplotlib.use("module://matplotlib_inline.backend_inline")
import matplotlib.pyplot as plt
x = np.arange(256); a = np.sin(2*np.pi*(x-128)/256) + 0.3*np.random.default_rng(1).standard_normal(256)
plt.plot(a); plt.show()"""
VEXA_TEN = "\n".join(["A=SINX+0.3*NOISE", "B=A CONV GAUSS", "C=FT(B)", "A=B*COSX", "B=FT(A)",
                      "C=A+B", "COMPLEX OFF", "A=C CONV TRI", "C=FT(A)", "B=A-C"])
PYTHON_TEN = """a = np.sin(2*np.pi*(x-128)/256) + 0.3*np.random.default_rng(1).standard_normal(256)
g = np.exp(-np.pi*((x-128)/16)**2)
b = np.convolve(a, g, mode="same")
c = np.fft.fftshift(np.fft.fft(np.fft.ifftshift(b)))/256
a = b*np.cos(2*np.pi*(x-128)/256)
b = np.fft.fftshift(np.fft.fft(np.fft.ifftshift(a)))/256
c = a+b
a = np.convolve(c.real, np.maximum(0, 1-abs(x-128)/32), mode="same")

c = np.fft.fftshift(np.fft.fft(np.fft.ifftshift(a)))/256
fig, axes = plt.subplots(3, 1); [ax.plot(v.real) for ax, v in zip(axes, (a-c, b, c))]; plt.show()"""


def timed_cell(client, code):
    start = time.perf_counter()
    reply = client.execute_interactive(code, timeout=120, output_hook=lambda message: None)
    assert reply["content"]["status"] in ("ok", "error"), reply["content"]
    return time.perf_counter() - start


def one_round(kernel, first, ten, folder):
    from jupyter_client.manager import start_new_kernel
    start = time.perf_counter()
    manager, client = start_new_kernel(kernel_name=kernel, cwd=folder, startup_timeout=120)
    try:
        timed_cell(client, first)
        started = time.perf_counter() - start
        return started, timed_cell(client, ten)
    finally:
        client.stop_channels()
        manager.shutdown_kernel(now=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--cpu", type=int, default=11)
    args = parser.parse_args()
    os.sched_setaffinity(0, {args.cpu})
    os.environ["JUPYTER_PATH"] = os.path.join(os.path.abspath(args.build), "jupyter")
    times = {"vexa": ([], []), "python3": ([], []), "floor": ([], [])}
    with tempfile.TemporaryDirectory() as folder:
        for _ in range(args.rounds):
            for name, kernel, first, ten in (("vexa", "vexa", VEXA_FIRST, VEXA_TEN),
                                             ("python3", "python3", PYTHON_FIRST, PYTHON_TEN),
                                             ("floor", "python3", "pass", "pass")):
                started, cell = one_round(kernel, first, ten, folder)
                times[name][0].append(started)
                times[name][1].append(cell)
    rows = (("start to the first cell's reply", 0, 1 / 3), ("a cell of ten statements and its PNG", 1, 1 / 5))
    print(f"| measure (medians of {args.rounds}, CPU {args.cpu}) | vexa | python3 | ratio | target | met |")
    print("|---|---|---|---|---|---|")
    for name, index, target in rows:
        vexa = statistics.median(times["vexa"][index])
        python = statistics.median(times["python3"][index])
        ratio = vexa / python
        print(f"| {name} | {vexa * 1000:.1f} ms | {python * 1000:.1f} ms | {ratio:.3f} | "
              f"<= {target:.3f} | {'yes' if ratio <= target else 'no'} |")
    floor = statistics.median(times["floor"][0])
    python = statistics.median(times["python3"][0])
    print(f"| the start of a Python kernel whose first cell does nothing (the floor) | "
          f"{floor * 1000:.1f} ms | {python * 1000:.1f} ms | {floor / python:.3f} | - | - |")


if __name__ == "__main__":
    main()
