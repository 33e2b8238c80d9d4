#!/usr/bin/env python3
"""The browser edition against the native one: the same keys, typed into the page in headless
Chromium as real key events (over the DevTools protocol), give the same GSX trace as the native
program run headless with the keys on standard input, and the page reports the exit status.

Besides its own scripts it runs every case of the native end-to-end tests' table
(tests/e2e/scripts/table.txt) in both editions, with the same ASSIGN.SYS and files in the working
directory.

Usage: browser_trace_test.py VEXA DIST CHROMIUM [SCRIPTS]
"""

import base64
import functools
import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

import websocket

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))
from serve_gzip import GzipServed  # noqa: E402

HERCULES_ASSIGN = b"21 DD3EPSNL.SYS\r\n11 IBMHP743.SYS\r\n01 IBMHERP3.SYS\r\n:EOA"
PAST_START_UP = "\n\n\n"
# The key scripts run in both editions: statements that draw (with numbers), a failed one,
# Backspace and Esc on a line being typed, SAVE and RESTORE (the files' permissions), the end by
# EXIT, and Ctrl-C, which is the browser's copy in the page and leaves VEXA running: the keys of
# the page, and those of the native run that give the same trace.
SCRIPTS = {
    "plot and end": (PAST_START_UP + "A=SINX\nB=COSX\nC=A*B*2.5+0.125\nEXIT\n",) * 2,
    "editing keys": (PAST_START_UP + "A=SINXX\b\nQQ\x1b" + "B=A)\nEXIT\n",) * 2,
    "save and restore": (PAST_START_UP + "A=SINX\nSAVE\nA=NOISE\nRESTORE\nEXIT\n",) * 2,
    "ctrl-c leaves VEXA running": (PAST_START_UP + "A=SI\x03NX\nEXIT\n",
                                   PAST_START_UP + "A=SINX\nEXIT\n"),
    "function keys that beep": (PAST_START_UP + "\x00;\x00=EXIT\n",) * 2,
}
# DevTools key events for the bytes that are no printable character: key, code, key code, text
# and modifiers (2: Ctrl). A function key is the byte 0 and its scan code, F1 to F10 being 59 to
# 68, as the native program reads it.
NAMED_KEYS = {
    "\n": ("Enter", "Enter", 13, "\r", 0),
    "\b": ("Backspace", "Backspace", 8, "", 0),
    "\x1b": ("Escape", "Escape", 27, "", 0),
    "\x03": ("c", "KeyC", 67, "", 2),
}
NAMED_KEYS.update({f"\x00{chr(59 + n)}": (f"F{n + 1}", f"F{n + 1}", 112 + n, "", 0)
                   for n in range(10)})
TIMEOUT_S = 60
# The native end-to-end tests' key scripts, their table and fixtures.
E2E_SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e", "scripts")
# The fixture that an ASSIGN.SYS of each screen class is.
SCREEN_ASSIGN = {"90": "assign-90.sys", "80": "assign-80.sys", "none": None}


def native_trace(vexa, dat, keys, scratch):
    work = os.path.join(scratch, "native")
    os.mkdir(work)
    with open(os.path.join(work, "ASSIGN.SYS"), "wb") as f:
        f.write(HERCULES_ASSIGN)
    os.symlink(dat, os.path.join(work, "vexa.dat"))
    trace = os.path.join(work, "trace")
    env = dict(os.environ, GSX_SCREEN="headless", GSX_TRACE=trace)
    done = subprocess.run([vexa], input=keys.encode(), cwd=work, env=env, capture_output=True,
                          timeout=TIMEOUT_S, check=False)
    with open(trace, encoding="latin-1") as f:
        result = f.read()
    shutil.rmtree(work)
    return result, done.returncode




class Quiet(http.server.SimpleHTTPRequestHandler):
    # Connections are kept open, as any web host keeps them: a page's files come over a few
    # connections, not one each.
    protocol_version = "HTTP/1.1"

    # Nothing is kept in the browser's cache: each load fetches the page as a first visit does.
    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *_):
        pass


# dist/ on 127.0.0.1 at a free port, quietly, for the length of a with block.
Served = functools.partial(GzipServed, handler=Quiet)


class Browser:
    """Headless Chromium with a fresh profile, driven over its DevTools web socket."""

    def __init__(self, chromium, scratch, prefix=()):
        """prefix: a command that runs Chromium (taskset, for one)."""
        self.profile = os.path.join(scratch, "profile")
        flags = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--remote-debugging-port=0",
                 f"--user-data-dir={self.profile}", "about:blank"]
        if os.geteuid() == 0:
            flags.insert(0, "--no-sandbox")
        # Its own scratch files go in the scratch folder too, which goes when the test ends.
        env = dict(os.environ, TMPDIR=scratch)
        self.process = subprocess.Popen([*prefix, chromium, *flags], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.socket = websocket.create_connection(self.page_socket(), timeout=TIMEOUT_S)
        self.next_id = 0

    def page_socket(self):
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + TIMEOUT_S
        while time.monotonic() < deadline:
            if os.path.exists(port_file):
                with open(port_file) as f:
                    port = f.readline().strip()
                if port:
                    with urllib.request.urlopen(f"http://127.0.0.1:{port}/json") as listing:
                        for target in json.load(listing):
                            if target["type"] == "page":
                                return target["webSocketDebuggerUrl"]
            time.sleep(0.05)
        raise RuntimeError("Chromium gave no DevTools page")

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, expression):
        deadline = time.monotonic() + TIMEOUT_S
        while time.monotonic() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.02)
        raise RuntimeError(f"timed out waiting for {expression}")

    def type_keys(self, keys):
        i = 0
        while i < len(keys):
            length = 2 if keys[i] == "\x00" else 1
            self.type_key(keys[i:i + length])
            i += length

    def type_key(self, ch):
        if ch in NAMED_KEYS:
            key, code, vk, text, modifiers = NAMED_KEYS[ch]
        else:
            key, code, vk, text, modifiers = ch, "", ord(ch.upper()), ch, 0
        down = {"type": "keyDown", "key": key, "code": code, "windowsVirtualKeyCode": vk,
                "modifiers": modifiers}
        if text:
            down["text"] = text
        self.call("Input.dispatchKeyEvent", **down)
        self.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                  windowsVirtualKeyCode=vk, modifiers=modifiers)

    def close(self):
        try:
            self.call("Browser.close")
        except (RuntimeError, websocket.WebSocketException):
            self.process.terminate()
        self.socket.close()
        self.process.wait(timeout=TIMEOUT_S)


def browser_trace(browser, url, keys):
    browser.call("Page.navigate", url=url + "?trace")
    browser.wait_for("typeof Module !== 'undefined' && Module.vexaWaiting && Module.vexaWaiting()")
    browser.type_keys(keys)
    status = browser.wait_for("Module.exitStatus !== null && String(Module.exitStatus)")
    return browser.evaluate("Module.vexaTrace()"), int(status), browser.evaluate("Module.bells")


class Case:
    """One row of the key scripts' table: what is typed, and what lies in the working directory."""

    def __init__(self, folder, fields):
        self.name, keys, self.screen, fixtures, marks = fields
        with open(os.path.join(folder, keys + ".keys"), encoding="latin-1", newline="") as f:
            self.keys = f.read()
        self.files = {}
        if SCREEN_ASSIGN[self.screen]:
            self.files["ASSIGN.SYS"] = read_bytes(folder, SCREEN_ASSIGN[self.screen])
        for fixture in [] if fixtures == "-" else fixtures.split(","):
            target, source = fixture.split("=")
            self.files[target] = read_bytes(folder, source)
        self.marks = set() if marks == "-" else set(marks.split(","))
        self.after = next((m[len("after="):] for m in self.marks if m.startswith("after=")), None)


def read_bytes(folder, name):
    with open(os.path.join(folder, name), "rb") as f:
        return f.read()


def read_table(folder=E2E_SCRIPTS):
    """The cases of the key scripts' table, by name, in the table's order."""
    cases = {}
    with open(os.path.join(folder, "table.txt"), encoding="utf-8") as f:
        for line in f:
            fields = line.split()
            if fields and not fields[0].startswith("#"):
                case = Case(folder, fields)
                cases[case.name] = case
    return cases


def run_native(vexa, work, keys):
    """The native program headless in work, the keys on standard input: its trace and status."""
    trace = os.path.join(work, "trace")
    # An empty configuration folder: only the working directory's ASSIGN.SYS counts.
    config = os.path.join(work, "config")
    os.makedirs(config, exist_ok=True)
    env = dict(os.environ, GSX_SCREEN="headless", GSX_TRACE=trace, XDG_CONFIG_HOME=config)
    done = subprocess.run([vexa], input=keys.encode("latin-1"), cwd=work, env=env,
                          capture_output=True, timeout=TIMEOUT_S, check=False)
    with open(trace, encoding="latin-1") as f:
        result = f.read()
    os.remove(trace)
    return result, done.returncode


def native_case(vexa, dat, cases, case, scratch):
    """A case's native trace and status, and the files its working directory held before it
    ran (for a case run after another, those the other left)."""
    work = os.path.join(scratch, "native")
    os.mkdir(work)
    try:
        os.symlink(dat, os.path.join(work, "vexa.dat"))
        first = cases[case.after] if case.after else case
        for name, data in first.files.items():
            with open(os.path.join(work, name), "wb") as f:
                f.write(data)
        if case.after:
            run_native(vexa, work, first.keys)
        files = {name: read_bytes(work, name) for name in os.listdir(work)
                 if name not in ("vexa.dat", "config")}
        trace, status = run_native(vexa, work, case.keys)
        return trace, status, files
    finally:
        shutil.rmtree(work)


def browser_case(browser, url, keys, files):
    """A case typed into the page: the working directory holds exactly files (ASSIGN.SYS among
    them or not) from the first key wait, which comes before the program looks for any file."""
    browser.call("Page.navigate", url=url + "?trace")
    browser.wait_for("typeof Module !== 'undefined' && Module.vexaWaiting && Module.vexaWaiting()")
    encoded = json.dumps({name: base64.b64encode(data).decode() for name, data in files.items()})
    browser.evaluate(f"""(() => {{
        const FS = Module.FS;
        for (const name of FS.readdir('.')) {{
          if (FS.isFile(FS.stat(name).mode)) FS.unlink(name);
        }}
        // The page's settings keep an ASSIGN.SYS in the configuration folder, which a case's
        // own files (or its having none) stand in for here, as in the native run.
        const settings = '/home/web_user/.config/vexa/ASSIGN.SYS';
        if (FS.analyzePath(settings).exists) FS.unlink(settings);
        for (const [name, data] of Object.entries({encoded})) {{
          FS.writeFile(name, Uint8Array.from(atob(data), (c) => c.charCodeAt(0)));
        }}
        return true;
    }})()""")
    browser.type_keys(keys)
    status = browser.wait_for("Module.exitStatus !== null && String(Module.exitStatus)")
    return browser.evaluate("Module.vexaTrace()"), int(status), browser.evaluate("Module.bells")


def structure(trace):
    """The trace with every number replaced: what the C library's rounding cannot change."""
    return [re.sub(r"-?[0-9]+(\.[0-9]+)?", "#", line) for line in trace.splitlines()]


def compare_case(case, expected, expected_status, trace, status, bells):
    """Whether the browser's run of a case matches the native one, saying how on a line."""
    traced_bells = trace.splitlines().count("bell")
    summary = (f"{case.name}: {len(trace.splitlines())} trace lines, {bells} bells, "
               f"status {status}")
    if status != expected_status or bells != traced_bells:
        print(f"FAIL {summary}; native status {expected_status}, {traced_bells} traced bells")
        return False
    if trace == expected:
        print(f"ok {summary}")
        return True
    if "libm" in case.marks and structure(trace) == structure(expected):
        differing = sum(a != b for a, b in zip(trace.splitlines(), expected.splitlines()))
        print(f"ok {summary}; {differing} lines differ in their numbers only (the C library's "
              "rounding), not compared byte for byte")
        return True
    print(f"FAIL {summary}: the traces differ")
    print("--- browser\n" + trace + "--- native\n" + expected)
    return False


def run_table(vexa, dat, browser, url, scratch, folder=E2E_SCRIPTS):
    """Every case of the key scripts' table in both editions; the number that failed."""
    cases = read_table(folder)
    failures = 0
    for case in cases.values():
        if "input-ends" in case.marks:
            print(f"skip {case.name}: its input ends before the program does, and a page's "
                  "keys never end")
            continue
        if "\x03" in case.keys:
            print(f"skip {case.name}: it ends by Ctrl-C, which the page leaves to the browser "
                  "(copy); EXIT and QUIT end VEXA there")
            continue
        expected, expected_status, files = native_case(vexa, dat, cases, case, scratch)
        trace, status, bells = browser_case(browser, url, case.keys, files)
        if not compare_case(case, expected, expected_status, trace, status, bells):
            failures += 1
    return failures


# The statements of the screenshot: a curve in each panel.
PLOTTED = PAST_START_UP + "A=SINX\nB=COSX\nC=A*B*2.5+0.125\n"
NORMALISED_EXTENT = 32768
NORMALISED_MAX = 32767
# A curve is a polyline of this many points or more: axes and ticks have fewer.
CURVE_POINTS = 20
# How far, in pixels, a lit pixel may lie from the line the trace puts it on (antialiasing).
SLACK_PX = 2


def pixel(x, y, width, height):
    """The pixel a point of the normalised space lands on, as the page maps it."""
    return (x * width // NORMALISED_EXTENT, (NORMALISED_MAX - y) * height // NORMALISED_EXTENT)


def points_of(line):
    return [tuple(int(v) for v in point.split(",")) for point in line.split()[1:]]


def panels_in(trace):
    """The panels the screen shows at the end of the trace: each panel's erase (its fill
    rectangle) with the curves plotted since, and the short polylines (axes, ticks)."""
    panels = {}
    current = None
    for line in trace.splitlines():
        if line.startswith("fill 200,") and line.endswith(",32600,4000") is False:
            corners = points_of(line)
            if len(corners) == 4 and corners[0][0] == 200:
                current = {"box": corners, "curves": [], "marks": []}
                panels[corners[0][1]] = current
                continue
        if line.startswith("open") or line.startswith("clear"):
            panels, current = {}, None
        elif line.startswith("pline ") and current is not None:
            points = points_of(line)
            current["curves" if len(points) >= CURVE_POINTS else "marks"].append(points)
    return {base: panel for base, panel in panels.items() if panel["curves"]}


def canvas_pixels(browser):
    """The canvas as rows of 0 (dark) and 1 (lit), at one pixel a CSS pixel."""
    picture = browser.evaluate("""(() => {
        const canvas = document.getElementById('screen');
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        const lit = new Array(canvas.width * canvas.height);
        for (let i = 0; i < lit.length; ++i) lit[i] = data[4 * i] > 96 ? '1' : '0';
        return {width: canvas.width, height: canvas.height, ratio: window.devicePixelRatio,
                lit: lit.join('')};
    })()""")
    if picture["ratio"] != 1:
        raise RuntimeError(f"device pixel ratio {picture['ratio']}: the check counts CSS pixels")
    width = picture["width"]
    lit = picture["lit"]
    rows = [lit[r * width:(r + 1) * width] for r in range(picture["height"])]
    return width, picture["height"], rows


def misplaced_curve_pixels(trace, width, height, rows):
    """Where the canvas disagrees with the trace's curves: vertices with no lit pixel near them,
    and lit pixels of a vertex's column inside the panel far from the curve there."""
    def lit_near(px, py):
        return any(rows[y][x] == "1"
                   for y in range(max(py - SLACK_PX, 0), min(py + SLACK_PX + 1, height))
                   for x in range(max(px - SLACK_PX, 0), min(px + SLACK_PX + 1, width)))

    faults = []
    panels = panels_in(trace)
    if not panels:
        return ["the trace plots no curve"]
    for panel in panels.values():
        (left, bottom), _, (right, top), _ = panel["box"]
        _, row_top = pixel(left, top, width, height)
        _, row_bottom = pixel(left, bottom, width, height)
        # Columns of the axes and ticks, and rows of the base lines, hold lit pixels of their own.
        mark_columns = set()
        mark_rows = set()
        for mark in panel["marks"]:
            for (x0, y0), (x1, y1) in zip(mark, mark[1:]):
                (c0, r0), (c1, r1) = pixel(x0, y0, width, height), pixel(x1, y1, width, height)
                if c0 == c1:
                    mark_columns.update(range(c0 - SLACK_PX, c0 + SLACK_PX + 1))
                if r0 == r1:
                    mark_rows.update(range(r0 - SLACK_PX, r0 + SLACK_PX + 1))
        for curve in panel["curves"]:
            vertices = [pixel(x, y, width, height) for x, y in curve]
            for i, (px, py) in enumerate(vertices):
                if not lit_near(px, py):
                    faults.append(f"nothing drawn near {curve[i]} (pixel {px},{py})")
                if px in mark_columns:
                    continue
                span = [v[1] for v in vertices[max(i - 1, 0):i + 2]]
                low, high = min(span) - SLACK_PX, max(span) + SLACK_PX
                stray = [y for y in range(row_top + SLACK_PX, row_bottom - SLACK_PX)
                         if rows[y][px] == "1" and not low <= y <= high and y not in mark_rows]
                if stray:
                    faults.append(f"column {px}: lit at rows {stray[:5]}, the curve is at "
                                  f"{low + SLACK_PX}..{high - SLACK_PX}")
    return faults


def check(failures, name, condition, detail=""):
    """Prints a named check's outcome, and notes the name in failures when it failed."""
    if condition:
        print(f"ok {name}")
    else:
        failures.append(name)
        print(f"FAIL {name} {detail}")


def check_screenshot(browser, url, keep_as=None):
    """Plots a curve in each panel, then compares the canvas's pixels with the trace's curves,
    and keeps a screenshot of the canvas where asked; the number of faults."""
    # A window that holds the whole canvas, at one device pixel a CSS pixel.
    browser.call("Emulation.setDeviceMetricsOverride", width=1000, height=800,
                 deviceScaleFactor=1, mobile=False)
    browser.call("Page.navigate", url=url + "?trace")
    browser.wait_for("typeof Module !== 'undefined' && Module.vexaWaiting && Module.vexaWaiting()")
    browser.type_keys(PLOTTED)
    browser.wait_for("Module.vexaWaiting()")
    # The last frame is drawn at the next animation frame: two of them have surely passed it.
    browser.call("Runtime.evaluate", awaitPromise=True, expression=(
        "new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)))"))
    trace = browser.evaluate("Module.vexaTrace()")
    width, height, rows = canvas_pixels(browser)
    faults = misplaced_curve_pixels(trace, width, height, rows)
    if keep_as:
        box = browser.evaluate("""(() => {
            const r = document.getElementById('screen').getBoundingClientRect();
            return {x: r.x, y: r.y, width: r.width, height: r.height, scale: 1};
        })()""")
        shot = browser.call("Page.captureScreenshot", format="png", clip=box)
        with open(keep_as, "wb") as f:
            f.write(base64.b64decode(shot["data"]))
    browser.type_keys("EXIT\n")
    status = int(browser.wait_for("Module.exitStatus !== null && String(Module.exitStatus)"))
    browser.call("Emulation.clearDeviceMetricsOverride")
    if status != 0:
        faults.append(f"EXIT ended with status {status}")
    curves = sum(len(p["curves"]) for p in panels_in(trace).values())
    for fault in faults[:10]:
        print(f"FAIL screenshot: {fault}")
    if not faults:
        print(f"ok screenshot: {curves} curves of {len(panels_in(trace))} panels where the trace "
              f"puts them on the {width}x{height} canvas")
    return len(faults)


def main():
    vexa, dist, chromium = sys.argv[1:4]
    folder = sys.argv[4] if len(sys.argv) > 4 else E2E_SCRIPTS
    dat = os.path.join(os.path.dirname(os.path.abspath(vexa)), "vexa.dat")
    failures = 0
    with tempfile.TemporaryDirectory() as scratch, Served(dist) as served:
        browser = Browser(chromium, scratch)
        try:
            failures += run_table(vexa, dat, browser, served.url, scratch, folder)
            # VEXA_SCREENSHOT names where to keep the screenshot (the README's is docs/browser.png).
            failures += check_screenshot(browser, served.url, os.environ.get("VEXA_SCREENSHOT"))
            for name, (keys, native_keys) in SCRIPTS.items():
                expected, expected_status = native_trace(vexa, dat, native_keys, scratch)
                trace, status, bells = browser_trace(browser, served.url, keys)
                # Every bell of the trace reached the page.
                traced_bells = trace.splitlines().count("bell")
                if trace != expected or status != expected_status or bells != traced_bells:
                    failures += 1
                    print(f"FAIL {name}: status {status}, native {expected_status}; "
                          f"{bells} bells for {traced_bells} in the trace")
                    print("--- browser\n" + trace + "--- native\n" + expected)
                else:
                    print(f"ok {name}: {len(trace.splitlines())} trace lines, {bells} bells, "
                          f"status {status}")
            page_failures = font_and_phone_keys(browser, served.url, vexa, dat, scratch)
            for failure in page_failures:
                print(f"FAIL {failure}")
            if not page_failures:
                print("ok font, focus and phone keys")
            failures += len(page_failures)
        finally:
            browser.close()
    return 1 if failures else 0


# DejaVu Sans Mono's advance and line height (ascent and descent), in ems.
FONT_ADVANCE_EM = 1233 / 2048
FONT_LINE_EM = (1901 + 483) / 2048


def font_and_phone_keys(browser, url, vexa, dat, scratch):
    """The page has its web font with DejaVu Sans Mono's metrics by the first prompt. A click on
    the screen gives back the focus lost; then keys typed as a phone sends them (text, a composed
    word that shrinks and is committed) and as key presses into the hidden field reach VEXA once
    each: the trace is the native one for the same keys. Returns the failures."""
    browser.call("Page.navigate", url=url + "?trace")
    browser.wait_for("typeof Module !== 'undefined' && Module.vexaWaiting && Module.vexaWaiting()")
    faces = browser.evaluate("[...document.fonts].map(f => f.family + ' ' + f.status).join()")
    metrics = browser.evaluate("""(() => {
        const c = document.createElement('canvas').getContext('2d');
        c.font = '100px "DejaVu Sans Mono"';
        const m = c.measureText('M');
        return [m.width, m.fontBoundingBoxAscent + m.fontBoundingBoxDescent];
      })()""")
    failures = []
    if faces != "DejaVu Sans Mono loaded":
        failures.append(f"font faces: {faces}")
    if abs(metrics[0] - 100 * FONT_ADVANCE_EM) > 0.1 or abs(metrics[1] - 100 * FONT_LINE_EM) > 1:
        failures.append(f"font metrics at 100px: advance and line {metrics}")

    # A headless page has no window focus, and without it no focus events.
    browser.call("Emulation.setFocusEmulationEnabled", enabled=True)
    focus = "document.activeElement.id + ' ' + document.getElementById('terminal').className"
    browser.evaluate("document.activeElement.blur()")
    unfocused = browser.evaluate(focus)
    box = browser.evaluate("(() => { const r = document.getElementById('screen')"
                           ".getBoundingClientRect(); return [r.x + r.width / 2, r.y + 10]; })()")
    for kind in ("mousePressed", "mouseReleased"):
        browser.call("Input.dispatchMouseEvent", type=kind, x=box[0], y=box[1], button="left",
                     clickCount=1)
    focused = browser.evaluate(focus)
    if unfocused != " unfocused" or focused != "keys ":
        failures.append(f"focus lost: {unfocused!r}, after a click: {focused!r}")

    browser.type_keys(PAST_START_UP + "A=")
    browser.call("Input.insertText", text="SIN")
    for word in ("XX", "X"):
        browser.call("Input.imeSetComposition", text=word, selectionStart=len(word),
                     selectionEnd=len(word))
    browser.call("Input.insertText", text="X")
    browser.type_keys("\n")
    browser.call("Input.insertText", text="EXIT")
    browser.type_keys("\n")
    status = int(browser.wait_for("Module.exitStatus !== null && String(Module.exitStatus)"))
    trace = browser.evaluate("Module.vexaTrace()")
    expected, expected_status = native_trace(vexa, dat, PAST_START_UP + "A=SINXX\b\nEXIT\n",
                                             scratch)
    if trace != expected or status != expected_status:
        failures.append(f"phone keys: status {status}, native {expected_status}\n--- browser\n"
                        f"{trace}--- native\n{expected}")
    return failures


if __name__ == "__main__":
    sys.exit(main())
