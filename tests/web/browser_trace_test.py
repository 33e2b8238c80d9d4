#!/usr/bin/env python3
"""The browser edition against the native one: the same keys, typed into the page in headless
Chromium as real key events (over the DevTools protocol), give the same GSX trace as the native
program run headless with the keys on standard input, and the page reports the exit status.

Usage: browser_trace_test.py VEXA DIST CHROMIUM
"""

import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websocket

HERCULES_ASSIGN = b"21 DD3EPSNL.SYS\r\n11 IBMHP743.SYS\r\n01 IBMHERP3.SYS\r\n:EOA"
PAST_START_UP = "\n\n\n"
# The key scripts run in both editions: statements that draw (with numbers), a failed one,
# Backspace and Esc on a line being typed, SAVE and RESTORE (the files' permissions), and the
# ends by EXIT and by Ctrl-C.
SCRIPTS = {
    "plot and end": PAST_START_UP + "A=SINX\nB=COSX\nC=A*B*2.5+0.125\nEXIT\n",
    "editing keys": PAST_START_UP + "A=SINXX\b\nQQ\x1b" + "B=A)\nEXIT\n",
    "save and restore": PAST_START_UP + "A=SINX\nSAVE\nA=NOISE\nRESTORE\nEXIT\n",
    "ctrl-c": PAST_START_UP + "A=SI\x03",
    "function keys that beep": PAST_START_UP + "\x00;\x00=EXIT\n",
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


class Served:
    """dist/ on 127.0.0.1 at a free port, quietly, for the length of a with block."""

    def __init__(self, dist):
        handler = functools.partial(Quiet, directory=dist)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"

    def __enter__(self):
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        return self

    def __exit__(self, *_):
        self.server.shutdown()
        self.server.server_close()


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *_):
        pass


class Browser:
    """Headless Chromium with a fresh profile, driven over its DevTools web socket."""

    def __init__(self, chromium, scratch):
        self.profile = os.path.join(scratch, "profile")
        flags = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--remote-debugging-port=0",
                 f"--user-data-dir={self.profile}", "about:blank"]
        if os.geteuid() == 0:
            flags.insert(0, "--no-sandbox")
        # Its own scratch files go in the scratch folder too, which goes when the test ends.
        env = dict(os.environ, TMPDIR=scratch)
        self.process = subprocess.Popen([chromium, *flags], env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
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


def main():
    vexa, dist, chromium = sys.argv[1:4]
    dat = os.path.join(os.path.dirname(os.path.abspath(vexa)), "vexa.dat")
    failures = 0
    with tempfile.TemporaryDirectory() as scratch, Served(dist) as served:
        browser = Browser(chromium, scratch)
        try:
            for name, keys in SCRIPTS.items():
                expected, expected_status = native_trace(vexa, dat, keys, scratch)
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
