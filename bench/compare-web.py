#!/usr/bin/env python3
"""The browser edition beside the native program and numpy, in one run.

Each round starts a fresh headless Chromium pinned to one processor (taskset: the browser's
every process, page and compiler threads included), served files it must not cache (as on a
first visit), and the native commands pinned to the same processor; the table shows the medians
and whether each target is met:

  the first key wait of a page load in a fresh tab (the first title page), from the start of the
      navigation (the page's time origin, where a user's wait starts) to the program's first wait
      for a key, the browser warmed up by two loads before, beside `/usr/bin/python3 -c 'import
      numpy'` (without the OpenBLAS settings for older builds, which slow a current numpy), with
      no target: Chromium itself needs more than that for a page that only waits. Beside it, the
      same wait of a page that does nothing but wait at once, served the same way: the floor of
      the browser and the machine, which no program can go below. Below it, when the page first
      takes a key: the stored files are read into the working directory once the program waits
      (keys typed before are held, not lost).
  C=FT(A*SINX) typed, computed and drawn into the picture, in the page (the transcript and the
      live region's text noted too): at most 3x the native program's headless statement (timed as
      bench/compare-statement.py times it: a run of many statements less a shorter run, with the
      page's ASSIGN.SYS). A row without a target sets the page beside the native program on
      128-bit vectors (VEXA_SIMD=baseline), the widest WebAssembly has. Both editions first run the same warm-up (--warm-up statements) and then
      the timed ones (--statements), so that what is timed is a statement once the program runs at
      its pace: the browser compiles the hot functions of the wasm again, with its optimising
      compiler, while the program runs, here on the one processor it has, and that one-time cost
      would otherwise be spread over the statements timed (the row below the statement's shows the
      warm-up's statements with it). Between the two the page waits for a key --pause ms, as a
      user's typing pauses: only then does the optimising compiler, which Chromium runs beside the
      program at a lower priority, get the one processor long enough to finish, and only a wait
      lets the program's long-running functions run in their new code (wasm has no on-stack
      replacement). The native run with the warm-up less the run of the warm-up alone gives the
      native time; the page's is taken inside one run, from the program's taking the first key of
      the first timed statement to its taking the first key after the last, when that statement's
      picture is ready for the page: painting it on the canvas is the browser's work once per
      animation frame, which the program does not wait for, and is not counted. The ratio is the
      median of the rounds' ratios, each of a page's and a native time measured one after the
      other: the machine's pace, which drifts over a run, is then the same for both.
  the first key wait in a fresh tab beside Pyodide's first statement (npm pyodide, which
      scripts/install-deps.sh --bench puts in build-web/tools; loadPyodide() then
      runPython('1+1'), served the same way): the medians of 15 loads of each in fresh tabs of
      one browser, the two alternating, not pinned, nothing cached (the page's service worker
      cleared before each load): at most 1/30
  everything the page fetched before its first key wait, each file compressed by gzip -9:
      at most 300 KB

The page's keys are handed over as its own key hook takes them (Module.vexaType), each part
(the warm-up, the timed statements) all at once, so that the time is the program's and not the
DevTools protocol's: the program takes them as typed ahead, without returning to the browser
between them.

  bench/compare-web.py [--build build] [--dist build-web/dist] [--rounds 5]
                       [--statements 20000] [--warm-up 40000] [--pause 2000] [--cpu 0]
"""

import argparse
import contextlib
import gzip
import importlib
import json
import os
import shutil
import sys
import tempfile
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))


# The browser test's driver and the native statement's measurement, shared as they are.
sys.path[:0] = [os.path.join(HERE, "..", "tests", "web"), HERE]
import browser_trace_test as web  # noqa: E402

native = importlib.import_module("compare-statement")

STATEMENT = "C=FT(A*SINX)\n"
START_KEYS = web.PAST_START_UP + "A=NOISE\n"
# The page's ASSIGN.SYS: the 90-column screen with printer and plotter.
ASSIGN = web.HERCULES_ASSIGN

# Notes the time of the first key wait, before the page's own script makes its Module: the
# setter wraps the key hook of whatever Module the page or the runtime assigns.
FIRST_KEY_WAIT_PROBE = """
(() => {
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get() { return module; },
    set(value) {
      if (value && value.vexaNextKey && !value.vexaTimed) {
        const next = value.vexaNextKey;
        value.vexaTimed = true;
        value.vexaNextKey = () => {
          if (window.vexaFirstKeyWait === undefined) {
            window.vexaFirstKeyWait = performance.now();
            window.vexaFetched = [
              ...performance.getEntriesByType('navigation'),
              ...performance.getEntriesByType('resource')].map((entry) => entry.name);
          }
          return next();
        };
      }
      module = value;
    },
  });
})();
"""

# Hands the keys over, each part of them at once once the program waits (after a pause), and
# resolves with the milliseconds until the program ended, the time (from the same start) at which
# the program took each key whose place (counted from 0, over all parts) is in marks, and the
# times at which it waited after each part but the last. The first key of a part goes straight
# to the program, which is waiting for it; it takes every later one through the key hook, as
# typed ahead, many at a time (64, a few statements' keys, which a run of 20000 statements does
# not notice): a key is counted as taken when it is handed over with the others.
RUN_KEYS = """
new Promise((done) => {
  const parts = %s.map((keys) => Array.from(keys, (c) => c.charCodeAt(0))
                                   .map((c) => c === 10 ? 13 : c));
  const marks = %s;
  const marked = [];
  const waited = [];
  const ended = Module.vexaEnded;
  const typedAhead = Module.vexaTypedAhead;
  let taken = 1;
  let start = 0;
  let part = 0;
  let paused = false;
  const count = () => {
    if (marks.includes(taken)) marked.push(performance.now() - start);
    ++taken;
  };
  Module.vexaTypedAhead = (record, capacity) => {
    const handed = typedAhead(record, capacity);
    for (let i = 0; i < handed; ++i) count();
    return handed;
  };
  Module.vexaEnded = (status) => {
    const ms = performance.now() - start;
    Module.vexaTypedAhead = typedAhead;
    ended(status);
    done({ms, marked, waited});
  };
  // The first key of a part is taken by the program's wait, not the hook: it is counted here.
  const typePart = () => {
    if (Module.exitStatus !== null || part === parts.length) return;
    if (!Module.vexaWaiting()) {
      setTimeout(typePart, 0);
      return;
    }
    if (part > 0 && !paused) {
      waited.push(performance.now() - start);
      paused = true;
      setTimeout(typePart, %d);
      return;
    }
    paused = false;
    if (part > 0) count();
    Module.vexaType(parts[part++]);
    setTimeout(typePart, 0);
  };
  start = performance.now();
  typePart();
})
"""

# A page that waits for a key at once, through the same hook as the page's program: the time of
# a navigation to a page served here, and nothing else.
FLOOR_PAGE = b"""<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>VEXA</title></head>
<body><canvas id="screen"></canvas>
<script>var Module = { vexaNextKey: () => new Promise(() => {}) }; Module.vexaNextKey();</script>
</body></html>
"""


# Pyodide's first statement, timed as a user of it waits: from the navigation to the value of
# its first statement.
PYODIDE_PAGE = b"""<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Pyodide</title>
<script src="pyodide.js"></script></head>
<body><script>
loadPyodide({ indexURL: './' }).then((pyodide) => {
  pyodide.runPython('1+1');
  window.firstStatement = performance.now();
});
</script></body></html>
"""
# What a fresh tab's load of the page gives: the first key wait, the files fetched before it and
# when the page first took a key (its stored files loaded); and of the floor page, its wait.
PAGE_READY = ("window.vexaFirstKeyWait !== undefined && "
              "performance.getEntriesByName('vexa-files-loaded').length > 0 && "
              "[window.vexaFirstKeyWait, window.vexaFetched, "
              "performance.getEntriesByName('vexa-files-loaded')[0].startTime]")
FLOOR_READY = "window.vexaFirstKeyWait !== undefined && [window.vexaFirstKeyWait]"
# Loads of each page in the comparison with Pyodide, each in a fresh tab.
PYODIDE_LOADS = 15


class FreshTab(web.Browser):
    """A new tab of the browser, driven over its own DevTools socket, closed after its load (a
    page loaded again in the same tab measures twice as fast)."""

    def __init__(self, browser):  # pylint: disable=super-init-not-called
        self.browser = browser
        self.target = browser.call("Target.createTarget", url="about:blank")["targetId"]
        with open(os.path.join(browser.profile, "DevToolsActivePort")) as f:
            port = f.readline().strip()
        self.socket = web.websocket.create_connection(
            f"ws://127.0.0.1:{port}/devtools/page/{self.target}", timeout=web.TIMEOUT_S)
        self.next_id = 0

    def close(self):
        self.socket.close()
        self.browser.call("Target.closeTarget", targetId=self.target)


def fresh_tab_load(browser, url, probe, ready):
    """Milliseconds from a fresh tab's navigation to ready's value, the probe put in first."""
    # Nothing of the load before is kept: the page's service worker goes with its cache.
    origin = "/".join(url.split("/")[:3])
    browser.call("Storage.clearDataForOrigin", origin=origin,
                 storageTypes="service_workers,cache_storage")
    tab = FreshTab(browser)
    try:
        if probe:
            tab.call("Page.enable")
            tab.call("Page.addScriptToEvaluateOnNewDocument", source=probe)
        tab.call("Page.navigate", url=url)
        return tab.wait_for(ready)
    finally:
        tab.close()


def pyodide_comparison(args, url, pyodide_url, results):
    """VEXA's first key wait and Pyodide's first statement, PYODIDE_LOADS loads each in fresh
    tabs of one browser (not pinned: Pyodide's start uses the processors it finds), the two
    alternating, each served as the page is, with nothing kept in the browser's cache."""
    scratch = tempfile.mkdtemp(prefix="vexa-compare-web-pyodide-")
    browser = web.Browser(args.chromium, scratch)
    try:
        # One load of each warms the browser itself up, as a user's open browser is.
        for measured in [False] + [True] * PYODIDE_LOADS:
            vexa_ms = fresh_tab_load(browser, url, FIRST_KEY_WAIT_PROBE,
                                     "window.vexaFirstKeyWait")
            pyodide_ms = fresh_tab_load(browser, pyodide_url, None, "window.firstStatement")
            if measured:
                results["fresh_first_wait"].append(vexa_ms / 1e3)
                results["pyodide_first"].append(pyodide_ms / 1e3)
    finally:
        browser.close()
        shutil.rmtree(scratch, ignore_errors=True)


def page_load(browser, url):
    """Loads the page: milliseconds to the first key wait, and the URLs fetched before it. The
    page before it is left first (for an empty one), as a user's new tab or a link from another
    site has no program of this page to end before the navigation."""
    browser.call("Page.navigate", url="about:blank")
    browser.wait_for("document.readyState === 'complete' && location.href === 'about:blank'")
    # Every load is a first visit's: the service worker the page registered after the load
    # before, which would serve it from its cache, goes with its cache.
    origin = "/".join(url.split("/")[:3])
    browser.call("Storage.clearDataForOrigin", origin=origin,
                 storageTypes="service_workers,cache_storage")
    browser.call("Page.navigate", url=url)
    waited = browser.wait_for("window.vexaFirstKeyWait !== undefined && "
                              "[window.vexaFirstKeyWait, window.vexaFetched]")
    return waited[0], waited[1]


def page_run(browser, url, parts, marks, pause_ms=0):
    """The milliseconds until the program ended, when it took the keys at marks (placed over
    all the parts, each typed at once when the program waits), and when it waited after each
    part but the last."""
    page_load(browser, url)
    browser.wait_for("Module.vexaWaiting()")
    result = browser.call("Runtime.evaluate",
                          expression=RUN_KEYS % (json.dumps(parts), json.dumps(marks), pause_ms),
                          awaitPromise=True, returnByValue=True)
    value = result["result"]["value"]
    if len(value["marked"]) != len(marks):
        raise RuntimeError(f"the program took {len(value['marked'])} of the marked keys")
    return value["ms"], value["marked"], value["waited"]


def fetched_gzip_bytes(dist, urls):
    """Each fetched file of dist/ compressed by gzip -9, added up; and their names."""
    total = 0
    names = []
    for url in urls:
        path = urllib.parse.urlparse(url).path.lstrip("/") or "index.html"
        # The browser asks for a favicon.ico of its own accord; dist/ has none to send.
        if not os.path.isfile(os.path.join(dist, path)):
            continue
        with open(os.path.join(dist, path), "rb") as f:
            total += len(gzip.compress(f.read(), compresslevel=9))
        names.append(path)
    return total, sorted(set(names))


@contextlib.contextmanager
def pinned_to(cpu):
    """This process, and so each command it starts, on the one processor: no pinning program
    (taskset) is started, and timed, in front of each command."""
    before = os.sched_getaffinity(0)
    os.sched_setaffinity(0, {cpu})
    try:
        yield
    finally:
        os.sched_setaffinity(0, before)


def native_statement_us(vexa, cpu, work, statements, warm_up, env):
    """The native headless statement in microseconds: the warm-up and many statements less the
    warm-up alone."""
    none = os.path.join(work, "none.keys")
    many = os.path.join(work, "many.keys")
    with open(none, "w") as f:
        f.write(START_KEYS + STATEMENT * warm_up + "EXIT\n")
    with open(many, "w") as f:
        f.write(START_KEYS + STATEMENT * (warm_up + statements) + "EXIT\n")
    with pinned_to(cpu):
        empty, _, _ = native.run_measured([vexa], stdin_path=none, env=env, cwd=work)
        full, _, _ = native.run_measured([vexa], stdin_path=many, env=env, cwd=work)
    return (full - empty) / statements * 1e6


def browser_round(args, url, floor_url, dist, results):
    """One fresh browser: the page's first key wait (and what it fetched), the floor page's,
    and the statement."""
    scratch = tempfile.mkdtemp(prefix="vexa-compare-web-browser-")
    browser = web.Browser(args.chromium, scratch, prefix=("taskset", "-c", str(args.cpu)))
    try:
        # The server sends nothing to cache; DevTools' network domain stays off, since its record
        # of every response (their bodies copied in) slows a load down by as much as it takes.
        browser.call("Page.enable")
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=FIRST_KEY_WAIT_PROBE)
        # Each load in a fresh tab (a page loaded again in its tab measures twice as fast); two
        # loads warm the browser itself up, as a user's open browser is.
        for _ in range(2):
            fresh_tab_load(browser, url, FIRST_KEY_WAIT_PROBE, PAGE_READY)
        first_wait, urls, first_key = fresh_tab_load(browser, url, FIRST_KEY_WAIT_PROBE,
                                                     PAGE_READY)
        results["first_wait"].append(first_wait / 1e3)
        results["first_key"].append(first_key / 1e3)
        for _ in range(2):
            fresh_tab_load(browser, floor_url, FIRST_KEY_WAIT_PROBE, FLOOR_READY)
        results["floor_wait"].append(
            fresh_tab_load(browser, floor_url, FIRST_KEY_WAIT_PROBE, FLOOR_READY)[0] / 1e3)
        # One run: the warm-up and the timed statements, each timed from the program's taking
        # the first key of its first statement to its taking the first key after its last; the
        # timed ones are typed once the program has waited --pause ms (see the doc string).
        first = len(START_KEYS)
        warmed = first + len(STATEMENT) * args.warm_up
        done = warmed + len(STATEMENT) * args.statements
        _, (at_first, at_warmed, at_done), (warm_up_done,) = page_run(
            browser, url,
            [START_KEYS + STATEMENT * args.warm_up, STATEMENT * args.statements + "EXIT\n"],
            [first, warmed, done], args.pause)
        results["page_stmt"].append((at_done - at_warmed) / args.statements * 1e3)
        if args.warm_up:
            results["page_warm_up"].append((warm_up_done - at_first) / args.warm_up * 1e3)
        return fetched_gzip_bytes(dist, urls)
    finally:
        browser.close()
        shutil.rmtree(scratch, ignore_errors=True)


def native_round(args, vexa, numpy, work, results):
    """The native statement and numpy's start-up, in work (vexa.dat and ASSIGN.SYS there)."""
    env = dict(os.environ, GSX_SCREEN="headless")
    env.pop("GSX_TRACE", None)
    env.pop("GSX_SNAPSHOT", None)
    results["native_stmt"].append(
        native_statement_us(vexa, args.cpu, work, args.statements, args.warm_up, env))
    # The same on the 128-bit vectors, the widest WebAssembly has: what of the ratio the
    # platform's vectors decide rather than the page.
    results["native_stmt_128"].append(native_statement_us(
        vexa, args.cpu, work, args.statements, args.warm_up, dict(env, VEXA_SIMD="baseline")))
    if numpy:
        # The OpenBLAS settings some machines carry for older builds slow a current numpy down.
        numpy_env = {k: v for k, v in os.environ.items()
                     if k not in ("OPENBLAS_CORETYPE", "OPENBLAS_L2_SIZE")}
        with pinned_to(args.cpu):
            wall, _, _ = native.run_measured([args.python, "-c", "import numpy"], env=numpy_env)
        results["numpy_start"].append(wall)


def report(args, vexa, dist, results, fetched):
    m = {k: native.median(v) for k, v in results.items()}
    print(f"browser: {dist} in {args.chromium}; native: {vexa}; {args.rounds} rounds, Chromium "
          f"and every native command pinned to cpu {args.cpu}; {args.statements} statements after "
          f"{args.warm_up}; medians")
    print()
    print("| work | browser | beside | ratio | target | met |")
    print("|---|---|---|---|---|---|")

    def verdict(ok):
        return "-" if ok is None else ("met" if ok else "not met")

    numpy_start = m["numpy_start"]

    def beside_numpy(work, seconds, target=None):
        """A row of a wait beside `import numpy`, with the target its ratio has, if any."""
        ratio = None if numpy_start is None else seconds / numpy_start
        met = None if ratio is None or target is None else ratio <= target
        numpy_ms = "-" if numpy_start is None else f"{numpy_start * 1e3:.1f} ms"
        print(f"| {work} | {seconds * 1e3:.1f} ms | {numpy_ms} (`import numpy`) | "
              f"{'-' if ratio is None else f'{ratio:.2f}'} | "
              f"{'-' if target is None else f'at most {target}'} | {verdict(met)} |")

    # Beside numpy without a target: Chromium itself needs more for a page that only waits.
    beside_numpy("first key wait of a page load", m["first_wait"])
    beside_numpy("the page's first key taken (its stored files loaded)", m["first_key"])
    beside_numpy("the same, of a page that only waits (the floor)", m["floor_wait"])
    page, native_s = m["page_stmt"], m["native_stmt"]
    ratio = native.median([p / n for p, n in zip(results["page_stmt"], results["native_stmt"])])
    print(f"| `C=FT(A*SINX)` typed, computed and drawn into the picture | {page:.1f} us | "
          f"{native_s:.1f} us (native, headless) | {ratio:.2f} | at most 3 | "
          f"{verdict(ratio <= 3)} |")
    narrow = native.median([p / n for p, n in zip(results["page_stmt"],
                                                  results["native_stmt_128"])])
    print(f"| the same, beside native on 128-bit vectors, the widest WebAssembly has "
          f"(`VEXA_SIMD=baseline`) | {page:.1f} us | {m['native_stmt_128']:.1f} us (native, "
          f"headless) | {narrow:.2f} | - | - |")
    warm_up = m["page_warm_up"]
    if warm_up is not None:
        print(f"| the same, each of the first {args.warm_up} statements of a page (its compiling "
              f"included) | {warm_up:.1f} us | {native_s:.1f} us (native, headless) | "
              f"{warm_up / native_s:.2f} | - | - |")
    if m["pyodide_first"] is not None:
        vexa_s, pyodide_s = m["fresh_first_wait"], m["pyodide_first"]
        ratio = vexa_s / pyodide_s
        print(f"| first key wait, in a fresh tab ({PYODIDE_LOADS} loads, not pinned) | "
              f"{vexa_s * 1e3:.1f} ms | {pyodide_s * 1e3:.1f} ms (Pyodide's first statement) | "
              f"1/{1 / ratio:.0f} | at most 1/30 | {verdict(ratio <= 1 / 30)} |")
    size, names = fetched
    print(f"| fetched before the first key wait, gzip -9 ({', '.join(names)}) | "
          f"{size / 1000:.1f} KB | - | - | at most 300 KB | {verdict(size <= 300 * 1000)} |")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default="build", help="build tree holding vexa and vexa.dat")
    parser.add_argument("--dist", default="build-web/dist", help="the browser edition's dist/")
    parser.add_argument("--chromium", default=shutil.which("chromium") or "chromium")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--statements", type=int, default=20000,
                        help="statements of each edition's timed run")
    parser.add_argument("--warm-up", type=int, default=40000,
                        help="statements each edition runs before the timed ones")
    parser.add_argument("--pause", type=int, default=2000,
                        help="milliseconds the page waits between the warm-up and the timed run")
    parser.add_argument("--cpu", type=int, default=0)
    parser.add_argument("--python", default="/usr/bin/python3", help="the python that has numpy")
    parser.add_argument("--pyodide", default="build-web/tools/node_modules/pyodide",
                        help="Pyodide's npm package (scripts/install-deps.sh --bench)")
    args = parser.parse_args()

    vexa = os.path.abspath(os.path.join(args.build, "vexa"))
    data = os.path.abspath(os.path.join(args.build, "vexa.dat"))
    dist = os.path.abspath(args.dist)
    if not os.access(vexa, os.X_OK) or not os.path.exists(data):
        sys.exit(f"compare-web: no vexa and vexa.dat in {args.build}")
    if not os.path.exists(os.path.join(dist, "vexa.wasm")):
        sys.exit(f"compare-web: no browser edition in {args.dist} (scripts/web.sh --build-only)")
    numpy = native.has_numpy(args.python)

    results = {k: [] for k in ("first_wait", "first_key", "floor_wait", "numpy_start", "page_stmt",
                               "page_warm_up", "native_stmt", "native_stmt_128", "fresh_first_wait",
                               "pyodide_first")}
    has_pyodide = os.path.exists(os.path.join(args.pyodide, "pyodide.asm.wasm"))
    fetched = (0, [])
    with tempfile.TemporaryDirectory(prefix="vexa-compare-web-") as work:
        shutil.copy(data, work)
        with open(os.path.join(work, "ASSIGN.SYS"), "wb") as f:
            f.write(ASSIGN)
        floor = os.path.join(work, "floor")
        os.mkdir(floor)
        with open(os.path.join(floor, "index.html"), "wb") as f:
            f.write(FLOOR_PAGE)
        pyodide = os.path.join(work, "pyodide")
        if has_pyodide:
            shutil.copytree(args.pyodide, pyodide)
            with open(os.path.join(pyodide, "index.html"), "wb") as f:
                f.write(PYODIDE_PAGE)
        else:
            os.mkdir(pyodide)
        with web.Served(dist) as served, web.Served(floor) as floor_served, \
                web.Served(pyodide) as pyodide_served:
            for _ in range(args.rounds):
                fetched = browser_round(args, served.url, floor_served.url, dist, results)
                native_round(args, vexa, numpy, work, results)
            if has_pyodide:
                pyodide_comparison(args, served.url, pyodide_served.url, results)
    report(args, vexa, dist, results, fetched)


if __name__ == "__main__":
    main()
