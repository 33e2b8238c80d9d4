#!/usr/bin/python3
"""The VEXA kernel beside the Python kernel (ipykernel, numpy and matplotlib inline), in one run.

Both kernels are started by jupyter_client's KernelManager, pinned to one processor (the script
pins itself and its kernels inherit it), in interleaved rounds; the table shows the medians and
whether each target is met.

  start to the first cell's reply (a plot): at most 1/3 of the Python kernel's, whose first cell
  imports numpy and matplotlib and draws the same signal
  a cell of ten statements and its PNG: at most 1/5 of the same work in the Python kernel

Two rows show what a kernel costs before its first cell does anything. The floor is the
lightest kernel on ipykernel's Kernel base, started by the VEXA kernel's own launcher, whose
cell does nothing: jupyter_client's start itself (it connects before the kernel listens and
tries again 0.1 to 0.2 s later, then waits until IOPub has been quiet for 0.2 s) is most of it.
The last row is ipykernel's own application (IPKernelApp) with a first cell that does nothing.
A second table splits each start: to the kernel heard (its kernel_info reply and an IOPub
message have come: a kernel that answers before the client's IOPub subscription reaches it is
asked again 0.2 s later), to ready (what start_new_kernel waits for: IOPub quiet for 0.2 s), and
to the first cell's reply.

python3-numpy and python3-matplotlib are measuring tools only.

  bench/compare-jupyter.py [--build build] [--rounds 7] [--cpu 11]
"""

import argparse
import json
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


# The lightest kernel on the Kernel base: the VEXA kernel's launcher with a cell that does nothing.
FLOOR_KERNEL = """import sys
sys.path.insert(0, {folder!r})
import kernel_app


def floor_kernel():
    from ipykernel.kernelbase import Kernel

    class Floor(Kernel):
        implementation = language = "floor"
        implementation_version = "1"
        language_info = {{"name": "floor"}}
        banner = ""

        def do_execute(self, code, silent, store_history=True, user_expressions=None,
                       allow_stdin=False):
            return {{"status": "ok", "execution_count": self.execution_count, "payload": [],
                    "user_expressions": {{}}}}

    return Floor


sys.exit(kernel_app.main(sys.argv[1:], floor_kernel))
"""


def floor_kernelspec(build, folder):
    """A kernelspec `floor` under folder/kernels, on the build's kernel launcher."""
    spec = os.path.join(folder, "kernels", "floor")
    os.makedirs(spec)
    with open(os.path.join(spec, "floor_kernel.py"), "w") as script:
        script.write(FLOOR_KERNEL.format(folder=os.path.join(build, "jupyter", "kernels", "vexa")))
    with open(os.path.join(spec, "kernel.json"), "w") as kernel:
        json.dump({"argv": ["/usr/bin/python3", "{resource_dir}/floor_kernel.py", "-f",
                            "{connection_file}"], "display_name": "floor", "language": "floor",
                   "interrupt_mode": "signal"}, kernel)


def timed_cell(client, code):
    start = time.perf_counter()
    reply = client.execute_interactive(code, timeout=120, output_hook=lambda message: None)
    assert reply["content"]["status"] in ("ok", "error"), reply["content"]
    return time.perf_counter() - start


def one_round(kernel, first, ten, folder):
    """The start to the first cell's reply, the cell of ten, the start to ready and the start to
    the kernel heard (its kernel_info reply and an IOPub message came), in seconds."""
    from jupyter_client.manager import KernelManager

    # What start_new_kernel does, with the moment the client hears the kernel noted.
    start = time.perf_counter()
    manager = KernelManager(kernel_name=kernel)
    manager.start_kernel(cwd=folder)
    client = manager.client()
    heard = []
    handle_reply = client._handle_kernel_info_reply
    client._handle_kernel_info_reply = lambda message: (heard.append(time.perf_counter() - start),
                                                        handle_reply(message))
    try:
        client.start_channels()
        client.wait_for_ready(timeout=120)
        ready = time.perf_counter() - start
        timed_cell(client, first)
        started = time.perf_counter() - start
        return started, timed_cell(client, ten), ready, heard[0]
    finally:
        client.stop_channels()
        manager.shutdown_kernel(now=True)


KERNELS = (("vexa", "vexa", VEXA_FIRST, VEXA_TEN), ("python3", "python3", PYTHON_FIRST, PYTHON_TEN),
           ("floor", "floor", "pass", "pass"), ("ipykernel", "python3", "pass", "pass"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--cpu", type=int, default=11)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    os.sched_setaffinity(0, {args.cpu})
    # started, cell, ready, heard of each round
    times = {name: ([], [], [], []) for name, *_ in KERNELS}
    with tempfile.TemporaryDirectory() as folder:
        floor_kernelspec(build, os.path.join(folder, "floor"))
        os.environ["JUPYTER_PATH"] = os.pathsep.join([os.path.join(build, "jupyter"),
                                                      os.path.join(folder, "floor")])
        for _ in range(args.rounds):
            for name, kernel, first, ten in KERNELS:
                for column, value in zip(times[name], one_round(kernel, first, ten, folder)):
                    column.append(value)

    def median(name, index):
        return statistics.median(times[name][index])

    python = median("python3", 0)
    rows = (("start to the first cell's reply", 0, 1 / 3), ("a cell of ten statements and its PNG", 1, 1 / 5))
    print(f"| measure (medians of {args.rounds}, CPU {args.cpu}) | vexa | python3 | ratio | target | met |")
    print("|---|---|---|---|---|---|")
    for name, index, target in rows:
        ratio = median("vexa", index) / median("python3", index)
        print(f"| {name} | {median('vexa', index) * 1000:.1f} ms | {median('python3', index) * 1000:.1f} ms"
              f" | {ratio:.3f} | <= {target:.3f} | {'yes' if ratio <= target else 'no'} |")
    for name, label in (("floor", "the floor: the lightest Kernel-based kernel, its cell does nothing"),
                        ("ipykernel", "ipykernel's own application, its first cell does nothing")):
        print(f"| start to the first cell's reply, {label} | {median(name, 0) * 1000:.1f} ms | "
              f"{python * 1000:.1f} ms | {median(name, 0) / python:.3f} | - | - |")
    print()
    print(f"| kernel (medians of {args.rounds}) | start to the kernel heard | heard to ready "
          f"(IOPub quiet) | ready to the first cell's reply |")
    print("|---|---|---|---|")
    for name, *_ in KERNELS:
        started, _, ready, heard = times[name]
        quiet = [at - was for at, was in zip(ready, heard)]
        first = [done - at for done, at in zip(started, ready)]
        print(f"| {name} | {statistics.median(heard) * 1000:.1f} ms | {statistics.median(quiet) * 1000:.1f} ms"
              f" | {statistics.median(first) * 1000:.1f} ms |")


if __name__ == "__main__":
    main()
