#!/usr/bin/env python3
"""The browser edition as a web page, in headless Chromium over the DevTools protocol: the screen's
box at a phone's and a desktop's sizes, the browser's own keys (Tab, copy and paste), the
transcript, what a screen reader is given, the panels' sound, links that hold statements, the
working directory kept whole (one tab owning it, writes the browser refuses, uploads with odd
names), a start with the server gone and a new version taken at the next start. Where VEXA
runs, its trace is compared with the native program's for the same keys.

Usage: browser_page_test.py VEXA DIST CHROMIUM
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse

import websocket

# The helpers come from the trace test beside this one; no byte code is left in the source tree.
sys.dont_write_bytecode = True
from browser_trace_test import (  # noqa: E402
    HERCULES_ASSIGN, PAST_START_UP, TIMEOUT_S, Browser, Served, check, native_trace)

STARTED = ("typeof pageBefore === 'undefined' && typeof Module !== 'undefined' && "
           "Module.vexaWaiting && Module.vexaWaiting()")
ENDED = "Module.exitStatus !== null && String(Module.exitStatus)"
TWO_FRAMES = "new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)))"
# Width, height, device pixel ratio, and whether it is a phone (touch, mobile viewport).
SIZES = [(390, 844, 3, True), (320, 640, 2, True), (1280, 800, 1, False), (1920, 1080, 1, False)]
# Kept on every new document: the screen's box as the page was first laid out, and every layout
# shift from the start.
RECORD_LAYOUT = """
    window.layoutShift = 0;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.layoutShift += entry.value;
    }).observe({type: 'layout-shift', buffered: true});
    document.addEventListener('DOMContentLoaded', () => {
      const r = document.getElementById('screen').getBoundingClientRect();
      window.firstBox = [r.width, r.height];
    });"""


def load(browser, url):
    browser.evaluate("window.pageBefore = true")
    browser.call("Page.navigate", url=url + "?trace")
    browser.wait_for(STARTED)


def fresh_origin(browser, url):
    browser.call("Page.navigate", url="about:blank")
    browser.call("Storage.clearDataForOrigin", origin=url.rstrip("/"),
                 storageTypes="indexeddb,local_storage")


def ended(browser):
    status = int(browser.wait_for(ENDED))
    return browser.evaluate("Module.vexaTrace()"), status


def device_pixels(browser):
    """The device pixels the screen's box covers, as the browser counts them (None where it
    does not)."""
    return browser.call("Runtime.evaluate", awaitPromise=True, returnByValue=True, expression="""
        new Promise((done) => {
          const observer = new ResizeObserver((entries) => {
            observer.disconnect();
            const size = entries[0].devicePixelContentBoxSize;
            done(size ? [size[0].inlineSize, size[0].blockSize] : null);
          });
          observer.observe(document.getElementById('screen'), {box: 'device-pixel-content-box'});
        })""")["result"].get("value")


def screen_fits(browser, url, _vexa, _dat, _scratch, failures):
    """At each size the screen's box is 4:3 from the first layout on, as wide as a phone, as high
    as a desktop's window allows, drawn at the device's pixels, with no horizontal scroll and no
    layout shift."""
    browser.call("Page.enable")
    script = browser.call("Page.addScriptToEvaluateOnNewDocument", source=RECORD_LAYOUT)
    for width, height, ratio, phone in SIZES:
        browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                     deviceScaleFactor=ratio, mobile=phone)
        browser.call("Emulation.setTouchEmulationEnabled", enabled=phone)
        load(browser, url)
        browser.call("Runtime.evaluate", awaitPromise=True, expression=TWO_FRAMES)
        box = browser.evaluate("""(() => {
            const canvas = document.getElementById('screen');
            const r = canvas.getBoundingClientRect();
            return {width: r.width, height: r.height, bottom: r.bottom, first: window.firstBox,
                    pixels: [canvas.width, canvas.height], ratio: devicePixelRatio,
                    view: [innerWidth, innerHeight], scroll: document.scrollingElement.scrollWidth,
                    shift: window.layoutShift};
        })()""")
        name = f"screen at {width} x {height} (scale {ratio})"
        w, h = box["width"], box["height"]
        faults = []
        if abs(w * 3 - h * 4) > 4:
            faults.append(f"box {w} x {h} is not 4:3")
        if box["first"] != [w, h]:
            faults.append(f"box {box['first']} before the program loaded")
        # Drawn at the device pixels the box covers: where the browser counts them (and its
        # count agrees with the box and the ratio to a pixel), at its count, for a canvas of
        # another size is scaled to the box, which loses a column or row of the picture.
        covered = [round(w * ratio), round(h * ratio)]
        counted = device_pixels(browser)
        if counted and all(abs(a - b) <= 1 for a, b in zip(counted, covered)):
            covered = counted
        if box["pixels"] != covered:
            faults.append(f"drawn at {box['pixels']} device pixels, the box covers {covered}")
        if box["scroll"] > width:
            faults.append(f"page {box['scroll']} px wide")
        if box["shift"] != 0:
            faults.append(f"layout shift {box['shift']}")
        if phone and w < width - 1:
            faults.append(f"only {w} of {width} px wide")
        if not phone and (box["bottom"] > height or h < height * 0.85):
            faults.append(f"{h} px high, bottom at {box['bottom']} in a {height} px window")
        check(failures, f"{name}: {w:.1f} x {h:.1f} CSS px", not faults, "; ".join(faults))
    browser.call("Page.removeScriptToEvaluateOnNewDocument", identifier=script["identifier"])
    browser.call("Emulation.setTouchEmulationEnabled", enabled=False)
    browser.call("Emulation.clearDeviceMetricsOverride")


def paste(browser, text):
    """Text pasted into the focused screen, as the browser hands a paste to the page."""
    browser.evaluate(f"""(() => {{
        const data = new DataTransfer();
        data.setData('text/plain', {json.dumps(text)});
        document.activeElement.dispatchEvent(new ClipboardEvent('paste',
            {{clipboardData: data, bubbles: true, cancelable: true}}));
    }})()""")


def ctrl(browser, letter):
    for kind in ("keyDown", "keyUp"):
        browser.call("Input.dispatchKeyEvent", type=kind, key=letter, code=f"Key{letter.upper()}",
                     windowsVirtualKeyCode=ord(letter.upper()), modifiers=2)


def pasted_lines(browser, url, vexa, dat, scratch, failures):
    """Pasted lines run one after another, each line end an Enter, whether pasted or typed as a
    phone's text; a line of 43 characters is refused whole and said so; Ctrl-C, Ctrl-X, Ctrl-V
    and Ctrl-A type nothing (and beep nothing): the trace is that of the lines typed."""
    long_line = "C=" + "1+" * 20 + "1"
    load(browser, url)
    browser.type_keys(PAST_START_UP)
    paste(browser, "A=SINX\r\nB=COSX\n" + long_line + "\nC=A*")
    for letter in "cxva":
        ctrl(browser, letter)
    browser.call("Input.insertText", text="B\nEXIT\n")
    trace, status = ended(browser)
    bells = browser.evaluate("Module.bells")
    transcript = browser.evaluate("vexaTranscript.lines()")
    expected, expected_status = native_trace(
        vexa, dat, PAST_START_UP + "A=SINX\nB=COSX\nC=A*B\nEXIT\n", scratch)
    check(failures, f"pasted lines: {len(trace.splitlines())} trace lines, status {status}",
          trace == expected and status == expected_status
          and bells == trace.splitlines().count("bell"),
          f"{bells} bells\n--- browser\n{trace}--- native\n{expected}")
    check(failures, "the long pasted line refused, with its message in the transcript",
          transcript == [["A=SINX", ""], ["B=COSX", ""],
                         [long_line, "LINE TOO LONG (43 characters; at most 40)"],
                         ["C=A*B", ""], ["EXIT", ""]], transcript)


FOCUSABLE = """[...document.querySelectorAll('button, select, input, a[href]')]
    .filter((e) => !e.disabled && e.offsetParent !== null && e.type !== 'file' && e.id !== 'keys')
    .map((e) => e.id || e.dataset.file || e.textContent)"""
ACTIVE = "(document.activeElement.id || document.activeElement.dataset.file || " \
         "document.activeElement.textContent)"


def tab_key(browser, shift=False):
    for kind in ("rawKeyDown", "keyUp"):
        browser.call("Input.dispatchKeyEvent", type=kind, key="Tab", code="Tab",
                     windowsVirtualKeyCode=9, modifiers=8 if shift else 0)


def tab_leaves_the_screen(browser, url, vexa, dat, scratch, failures):
    """From the screen, Tab reaches every control of the page in turn (the file list's among them)
    and Shift-Tab comes back; the Tabs typed nothing into VEXA."""
    fresh_origin(browser, url)
    load(browser, url)
    browser.call("Emulation.setFocusEmulationEnabled", enabled=True)
    browser.evaluate("Module.FS.writeFile('wave.txt', '1 2 3'); vexaFiles.store(); true")
    browser.wait_for("vexaFiles.inStore() && document.querySelector('#file-list a') !== null")
    browser.evaluate("focusKeys()")
    controls = browser.evaluate(FOCUSABLE)
    reached = []
    for _ in controls:
        tab_key(browser)
        reached.append(browser.evaluate(ACTIVE))
    browser.evaluate("focusKeys()")
    tab_key(browser)
    tab_key(browser, shift=True)
    back = browser.evaluate("document.activeElement.id")
    check(failures, f"Tab reaches the {len(controls)} controls: {', '.join(controls)}",
          reached == controls and back == "keys", f"reached {reached}, Shift-Tab to {back!r}")
    browser.type_keys(PAST_START_UP + "A=SINX\nEXIT\n")
    trace, status = ended(browser)
    expected, expected_status = native_trace(vexa, dat, PAST_START_UP + "A=SINX\nEXIT\n",
                                             scratch)
    check(failures, "Tab typed nothing into VEXA", trace == expected and status == expected_status,
          f"\n--- browser\n{trace}--- native\n{expected}")


def native_messages(vexa, dat, keys, scratch):
    """The native program's errors and notices, by statement, as it reports them headless on
    standard error ("vexa: line N: STATEMENT: MESSAGE")."""
    work = os.path.join(scratch, "messages")
    os.mkdir(work)
    try:
        with open(os.path.join(work, "ASSIGN.SYS"), "wb") as f:
            f.write(HERCULES_ASSIGN)
        os.symlink(dat, os.path.join(work, "vexa.dat"))
        done = subprocess.run([vexa], input=keys.encode(), cwd=work, capture_output=True,
                              env=dict(os.environ, GSX_SCREEN="headless"), timeout=TIMEOUT_S,
                              check=False)
    finally:
        shutil.rmtree(work)
    return [line.split(": ", 3)[2:] for line in done.stderr.decode().splitlines()
            if line.startswith("vexa: line ")]


def transcript(browser, url, vexa, dat, scratch, failures):
    """The transcript holds each statement typed with the message the native program gives it,
    as text of the page; a statement's button types it again, as the native program's keys."""
    statements = ["A=SINX", "A=SIN", "B=COSX", "C=A/0", "PRINT"]
    load(browser, url)
    browser.type_keys(PAST_START_UP + "".join(s + "\n" for s in statements))
    browser.wait_for(f"vexaTranscript.lines().length === {len(statements)} && "
                     "Module.vexaWaiting()")
    lines = browser.evaluate("vexaTranscript.lines()")
    said = {statement: message for statement, message in
            native_messages(vexa, dat, PAST_START_UP + "".join(s + "\n" for s in statements) +
                            "EXIT\n", scratch)}
    expected = [[s, said.get(s, "")] for s in statements]
    check(failures, f"the transcript: {lines}", lines == expected and len(said) >= 2,
          f"native {expected}")
    selectable = browser.evaluate("getComputedStyle(document.querySelector('#transcript code'))"
                                  ".userSelect")
    check(failures, "the transcript's text can be selected", selectable in ("auto", "text"),
          selectable)
    browser.evaluate("document.querySelector('#transcript button[aria-label=\"type B=COSX "
                     "again\"]').click()")
    browser.type_keys("EXIT\n")
    trace, status = ended(browser)
    expected, _ = native_trace(vexa, dat, PAST_START_UP + "".join(s + "\n" for s in statements) +
                               "B=COSX\nEXIT\n", scratch)
    check(failures, "a statement typed again from the transcript gives the native trace",
          trace == expected and status == 0)


def accessible_texts(browser):
    """Every name and value in Chromium's accessibility tree of the page."""
    nodes = browser.call("Accessibility.getFullAXTree")["nodes"]
    texts = []
    for node in nodes:
        if node.get("ignored"):
            continue
        for field in ("name", "value"):
            value = node.get(field, {}).get("value")
            if isinstance(value, str) and value:
                texts.append(value)
    return texts


def trace_texts(trace):
    """The characters of each text the trace draws, in order, with its position."""
    found = []
    for line in trace.splitlines():
        match = re.match(r'(v?text) (\d+),(\d+) "(.*)"$', line)
        if match:
            found.append((match.group(1), int(match.group(2)), match.group(4)))
    return found


def panel_labels(trace, name):
    """A panel's last value labels as the native trace draws them: the texts between the
    panel's name label and its curve."""
    lines = trace.splitlines()
    start = max(i for i, line in enumerate(lines) if re.match(rf'text 2000,\d+ "{name}"$', line))
    labels = []
    for line in lines[start + 1:]:
        if line.startswith("pline") and len(line.split()) > 20:
            break
        match = re.match(r'text \d+,\d+ "(.*)"$', line)
        if match and match.group(1).strip() not in ("", "0"):
            labels.append(match.group(1).strip())
    return labels


def screen_readers(browser, url, vexa, dat, scratch, failures):
    """Chromium's accessibility tree holds the title page's text, the message line after an
    error and HELP's page, each as the native trace draws it; the live region reads out a
    plotted panel's labels as drawn; the screen's field says how to type and how to leave."""
    keys = PAST_START_UP + "A=SIN\nA=SINX\nB=COSX\nHELP\n"
    native, _ = native_trace(vexa, dat, keys + "\x1bEXIT\n", scratch)
    load(browser, url)
    browser.call("Runtime.evaluate", awaitPromise=True, expression=TWO_FRAMES)
    first_page = native.split("\nkey ")[0]
    title = [text.strip() for kind, _, text in trace_texts(first_page) if text.strip()]
    tree = "\n".join(accessible_texts(browser))
    missing = [row for row in title if row not in tree]
    check(failures, f"the title page's {len(title)} rows are in the accessibility tree",
          title and not missing, missing)
    label = [t for t in accessible_texts(browser) if t.startswith("VEXA screen:")]
    check(failures, "the screen's field says how to type and to leave", label == [
        "VEXA screen: type a statement and press Enter to run it; Tab leaves it"], label)
    browser.type_keys(PAST_START_UP + "A=SIN\n")
    browser.wait_for("Module.vexaWaiting()")
    browser.call("Runtime.evaluate", awaitPromise=True, expression=TWO_FRAMES)
    check(failures, "the message line after A=SIN is in the accessibility tree",
          any("FUNCTION NOT FOUND" in t for t in accessible_texts(browser)))
    spoken_error = browser.evaluate("document.getElementById('spoken').textContent")
    browser.type_keys("A=SINX\n")
    browser.wait_for("Module.vexaWaiting()")
    browser.type_keys("B=COSX\n")
    browser.wait_for("Module.vexaWaiting()")
    spoken = browser.evaluate("document.getElementById('spoken').textContent")
    low, high = panel_labels(native, "B")
    check(failures, f"the live region reads out {spoken!r}, then {spoken_error!r}",
          spoken == f"B: real part, from {low} to {high}" and spoken_error == "FUNCTION NOT FOUND",
          f"native labels {low} {high}")
    browser.type_keys("HELP\n")
    browser.wait_for("Module.vexaWaiting()")
    browser.call("Runtime.evaluate", awaitPromise=True, expression=TWO_FRAMES)
    # HELP's page: what the native program draws after the line HELP is echoed, until its key.
    after_help = re.split(r'\ntext \d+,\d+ "HELP"\n', native, maxsplit=1)[1].split("\nkey ")[0]
    page = [text.strip() for _, x, text in trace_texts(after_help) if x == 2000 and text.strip()]
    tree = "\n".join(accessible_texts(browser))
    missing = [row for row in page if row not in tree]
    check(failures, f"HELP's {len(page)} lines are in the accessibility tree",
          page and not missing, missing)


def curve_of(trace, name):
    """The heights of a panel's last curve in the native trace: the 256 points of the polylines
    drawn after its name label (GSX takes a long polyline in parts, each starting where the one
    before ended)."""
    lines = trace.splitlines()
    start = max(i for i, line in enumerate(lines) if re.match(rf'text 2000,\d+ "{name}"$', line))
    points = []
    for line in lines[start:]:
        if not line.startswith("pline") or len(line.split()) < 20:
            continue
        part = [tuple(int(v) for v in point.split(",")) for point in line.split()[1:]]
        points += part if not points else part[1:]
        if len(points) >= 256:
            break
    return [y for _, y in points]


def listen(browser, url, vexa, dat, scratch, failures):
    """Listen plays a panel's values: its sound, rendered offline, is one period of the curve the
    native program draws, scaled to its extremes, at 220 Hz with a peak of 0.25; the button says
    what it plays."""
    keys = PAST_START_UP + "B=COSX\nC=GAUSS*SIN3X\n"
    native, _ = native_trace(vexa, dat, keys + "EXIT\n", scratch)
    heights = curve_of(native, "C")
    low, high = min(heights), max(heights)
    rate, count = 44100, 4000
    expected = [0.25 * (2 * (heights[min(255, int((n * 220 / rate) % 1 * 256))] - low) /
                        (high - low) - 1) for n in range(count)]
    load(browser, url)
    browser.type_keys(keys)
    browser.wait_for("Module.vexaWaiting()")
    rendered = browser.call("Runtime.evaluate", awaitPromise=True, returnByValue=True,
                            expression=f"vexaListen.render(2, {rate}, {count})")["result"]["value"]
    worst = max(abs(a - b) for a, b in zip(rendered, expected))
    check(failures, f"Listen to C follows the native curve (at most {worst:.5f} off)",
          len(rendered) == count and worst < 0.002 and max(rendered) > 0.24)
    browser.evaluate("document.getElementById('listen-c').click()")
    said = browser.evaluate("document.getElementById('spoken').textContent")
    low_label, high_label = panel_labels(native, "C")
    check(failures, f"Listen says {said!r}",
          said == f"Playing C: real part, from {low_label} to {high_label}")


def links(browser, url, vexa, dat, scratch, failures):
    """A #run= link shows its statements and asks once; run, they give the native trace of the
    same statements typed after the title pages. "Copy link" makes the link of the transcript,
    and the setting that passes the title pages passes them at the next start."""
    statements = ["A=SINX", "B=GAUSS", "C=A CONV B"]
    fragment = "#run=" + urllib.parse.quote("\n".join(statements))
    expected, _ = native_trace(vexa, dat, PAST_START_UP + "".join(s + "\n" for s in statements) +
                               "EXIT\n", scratch)
    browser.call("Page.navigate", url="about:blank")
    browser.call("Page.navigate", url=url + "?trace" + fragment)
    browser.wait_for("typeof vexaLinks !== 'undefined' && "
                     "!document.getElementById('link-dialog').hidden")
    asked = browser.evaluate("[document.getElementById('link-question').textContent,"
                             "document.getElementById('link-lines').textContent, location.hash]")
    check(failures, f"a link asks: {asked[0]}",
          asked == ["Run these 3 statements?", "\n".join(statements), ""], asked)
    browser.evaluate("document.getElementById('link-run').click()")
    browser.wait_for(f"vexaTranscript.typed().length === {len(statements)} && "
                     "Module.vexaWaiting()")
    browser.evaluate("document.getElementById('copy-link').click()")
    link = browser.evaluate("document.querySelector('#link-output a').href")
    check(failures, "Copy link makes the link of the transcript",
          link == url + fragment, f"{link} for {url + fragment}")
    browser.type_keys("EXIT\n")
    trace, status = ended(browser)
    check(failures, "the link's statements give the native trace",
          trace == expected and status == 0, f"\n--- browser\n{trace}--- native\n{expected}")
    browser.evaluate("document.getElementById('pass-start').click()")
    load(browser, url)
    browser.type_keys("A=SINX\nB=GAUSS\nC=A CONV B\nEXIT\n")
    trace, status = ended(browser)
    browser.evaluate("document.getElementById('pass-start').click()")
    check(failures, "the setting passes the title pages", trace == expected and status == 0)


CACHED = """caches.keys().then((names) => names.length !== 1 ? [] :
    caches.open(names[0]).then((cache) => cache.keys()).then((kept) => kept.map((r) =>
        new URL(r.url).pathname)))"""


def wait_for_promise(browser, expression):
    """The value of a promise, once it is truthy."""
    deadline = time.monotonic() + TIMEOUT_S
    while time.monotonic() < deadline:
        result = browser.call("Runtime.evaluate", expression=expression, awaitPromise=True,
                              returnByValue=True)
        value = result["result"].get("value")
        if value:
            return value
        time.sleep(0.05)
    raise RuntimeError(f"timed out waiting for {expression}")


def offline_start(browser, dist, vexa, dat, scratch, failures):
    """After one visit the page starts with its server gone, from its service worker's cache."""
    keys = PAST_START_UP + "A=SINX\nEXIT\n"
    with Served(dist) as own:
        url = own.url
        load(browser, url)
        browser.wait_for("navigator.serviceWorker.controller !== null")
        kept = wait_for_promise(browser, f"{CACHED}.then((kept) => kept.length === 5 && kept)")
    check(failures, f"the service worker keeps {', '.join(sorted(kept))}",
          sorted(kept) == ["/", "/icon-192.png", "/icon-512.png", "/manifest.webmanifest",
                           "/vexa.wasm"], kept)
    load(browser, url)
    browser.type_keys(keys)
    trace, status = ended(browser)
    expected, _ = native_trace(vexa, dat, keys, scratch)
    check(failures, "with the server gone the page starts VEXA",
          trace == expected and status == 0)


WEB_SOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web")
NEW_VERSION = '<meta name="vexa-version" content="new">'


def new_version(browser, dist, _vexa, _dat, scratch, failures):
    """A new version of the page on the server is fetched beside the running one and taken at
    the next start, its cache replacing the old one's."""
    served_dist = os.path.join(scratch, "versions")
    shutil.copytree(dist, served_dist)
    new = "document.querySelector('meta[name=\"vexa-version\"]') !== null"
    with Served(served_dist) as own:
        load(browser, own.url)
        browser.wait_for("navigator.serviceWorker.controller !== null")
        old_cache = wait_for_promise(browser, "caches.keys().then((k) => k.length === 1 && k[0])")
        page = os.path.join(served_dist, "index.html")
        with open(page, encoding="utf-8") as f:
            text = f.read()
        with open(page, "w", encoding="utf-8") as f:
            f.write(text.replace("<head>", "<head>\n" + NEW_VERSION, 1))
        subprocess.run([sys.executable, os.path.join(WEB_SOURCES, "make_offline_files.py"),
                        WEB_SOURCES, served_dist], check=True)
        load(browser, own.url)
        running_old = not browser.evaluate(new)
        new_cache = wait_for_promise(
            browser, f"caches.keys().then((k) => k.length === 1 && k[0] !== '{old_cache}' && k[0])")
        load(browser, own.url)
        taken = browser.evaluate(new)
    check(failures, f"a new version goes into {new_cache} and is taken at the next start",
          running_old and taken, f"old page kept {running_old}, new one taken {taken}")


class Tab(Browser):
    """Another tab of the same browser, driven over its own DevTools socket."""

    def __init__(self, browser):  # pylint: disable=super-init-not-called
        target = browser.call("Target.createTarget", url="about:blank")["targetId"]
        with open(os.path.join(browser.profile, "DevToolsActivePort")) as f:
            port = f.readline().strip()
        self.target = target
        self.browser = browser
        self.socket = websocket.create_connection(
            f"ws://127.0.0.1:{port}/devtools/page/{target}", timeout=TIMEOUT_S)
        self.next_id = 0

    def close(self):
        self.socket.close()
        self.browser.call("Target.closeTarget", targetId=self.target)


def listed(browser):
    return sorted(browser.evaluate("[...document.querySelectorAll('#file-list a')]"
                                   ".map((a) => a.dataset.file)"))


def two_tabs(browser, url, vexa, dat, scratch, failures):
    """A second tab offers to take the working directory over and touches nothing until told; once
    it has, the first tab's VEXA ends and writes nothing; the files both wrote are all kept."""
    fresh_origin(browser, url)
    load(browser, url)
    browser.type_keys(PAST_START_UP + "A=SINX\nB=GAUSS\nSAVE\n")
    browser.wait_for("Module.vexaWaiting() && vexaFiles.inStore()")
    second = Tab(browser)
    try:
        second.call("Page.navigate", url=url + "?trace")
        offered = second.wait_for("document.getElementById('other-tab') !== null && "
                                  "!document.getElementById('other-tab').hidden")
        waiting = second.evaluate("Module.vexaWaiting()")
        first_owns = browser.evaluate("vexaFiles.owns()")
        check(failures, "a second tab offers to take over and waits",
              offered and not waiting and first_owns, f"waiting {waiting}, first {first_owns}")
        second.evaluate("document.getElementById('take-over').click()")
        second.wait_for(STARTED)
        browser.wait_for("vexaFiles.takenOver()")
        why = browser.evaluate("getComputedStyle(document.getElementById('ended')).display + ' ' +"
                               "document.getElementById('ended-why').textContent")
        check(failures, "the first tab says why its VEXA ended",
              why.startswith("block VEXA has ended here: it was opened in another tab"), why)
        keys = PAST_START_UP + "RESTORE\nPRINT\nEXIT\n"
        second.type_keys(keys)
        trace, status = ended(second)
        second.wait_for("vexaFiles.inStore()")
        expected, _ = native_trace(vexa, dat, PAST_START_UP + "A=SINX\nB=GAUSS\nSAVE\nRESTORE\n"
                                   "PRINT\nEXIT\n", scratch)
        check(failures, "RESTORE in the second tab reads what the first saved",
              trace.splitlines()[-60:] == expected.splitlines()[-60:] and status == 0)
        # Typed into the first tab now, keys reach no VEXA.
        browser.type_keys("A=0\nSAVE\n")
    finally:
        second.close()
    load(browser, url)
    files = listed(browser)
    check(failures, "the files of both tabs are kept",
          files == ["a.dat", "b.dat", "c.dat", "ia.dat", "ib.dat", "ic.dat",
                    "vexa-print-001.pdf"], files)


def full_store(browser, url, _vexa, _dat, _scratch, failures):
    """With the browser's storage full, SAVE and PRINT fail with their messages and leave no file;
    the page says so, and VEXA goes on."""
    fresh_origin(browser, url)
    load(browser, url)
    origin = url.rstrip("/")
    browser.call("Storage.overrideQuotaForOrigin", origin=origin, quotaSize=1)
    try:
        browser.type_keys(PAST_START_UP + "A=SINX\nSAVE\nPRINT\nA=COSX\nEXIT\n")
        trace, status = ended(browser)
    finally:
        browser.call("Storage.overrideQuotaForOrigin", origin=origin)
    files = browser.evaluate("Module.FS.readdir('.').filter((n) => n[0] !== '.')")
    said = browser.evaluate("document.getElementById('file-message').textContent")
    texts = [line for line in trace.splitlines() if "ERROR WRITING" in line]
    plotted = trace.split("ERROR WRITING PRINTER FILE")[-1].count("pline")
    check(failures, "SAVE and PRINT with the storage full give their messages",
          len(texts) == 2 and "DATA FILE" in texts[0] and "PRINTER FILE" in texts[1], texts)
    check(failures, "no file is left, and the page says why", files == [] and
          said.startswith("The browser did not store"), f"{files} {said!r}")
    check(failures, f"VEXA goes on: A=COSX plotted ({plotted} lines), EXIT status {status}",
          plotted > 3 and status == 0)


def hostile_uploads(browser, url, _vexa, _dat, _scratch, failures):
    """Uploaded names keep their base name only; an empty name, . and .. are refused each with a
    message, the rest uploaded; a name FILE's prompt cannot take is flagged in the list."""
    fresh_origin(browser, url)
    load(browser, url)
    long_name = "w" * 37 + ".dat"
    browser.call("Runtime.evaluate", awaitPromise=True, expression=f"""vexaFiles.upload([
        new File(['1 2'], '../x.dat'), new File(['3'], 'a/b.dat'), new File(['4'], ''),
        new File(['5'], '.'), new File(['6'], '..'), new File(['7'], '..\\\\y.dat'),
        new File(['8'], '{long_name}')])""")
    folder = sorted(browser.evaluate("Module.FS.readdir('.').filter((n) => n[0] !== '.')"))
    outside = browser.evaluate("Module.FS.readdir('/home').concat(Module.FS.readdir('/'))")
    said = browser.evaluate("document.getElementById('file-message').textContent")
    check(failures, "uploads keep their base names, in the working directory",
          folder == sorted(["x.dat", "b.dat", "y.dat", long_name]) and
          not {"x.dat", "y.dat", "b.dat", "a"} & set(outside), f"{folder} {outside}")
    check(failures, "an empty name, . and .. are refused each with a message",
          said.count("Not uploaded") == 3 and '"."' in said and '".."' in said and '""' in said,
          said)
    flagged = browser.evaluate("[...document.querySelectorAll('#file-list li')]"
                               ".filter((li) => li.textContent.includes('FILE cannot open it'))"
                               ".map((li) => li.querySelector('a').dataset.file)")
    check(failures, "a name of 41 characters is flagged", flagged == [long_name], flagged)


CASES = [screen_fits, pasted_lines, tab_leaves_the_screen, transcript, screen_readers, listen,
         links, two_tabs, full_store, hostile_uploads]


def main():
    vexa, dist, chromium = sys.argv[1:4]
    dat = os.path.join(os.path.dirname(os.path.abspath(vexa)), "vexa.dat")
    failures = []
    with tempfile.TemporaryDirectory() as scratch, Served(dist) as served:
        browser = Browser(chromium, scratch)
        try:
            for case in CASES:
                case(browser, served.url, vexa, dat, scratch, failures)
            offline_start(browser, dist, vexa, dat, scratch, failures)
            new_version(browser, dist, vexa, dat, scratch, failures)
        finally:
            browser.close()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
