#!/usr/bin/env python3
"""Files in the browser edition, against the native program run headless in a folder of its own:
SAVE, a reload of the page and RESTORE give the arrays back, even when the keys come before the
stored files are in; uploaded files are read by FILE and
RESTORE; PRINT and PLOT offer their files as downloads, the HP-GL program byte for byte the native
one, the PDF page and the SVG preview well formed; the settings chosen on the page are the
devices of the next start. Every trace equals the native trace of the same keys.

Usage: browser_files_test.py VEXA DIST CHROMIUM
"""

import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

# The helpers come from the trace test beside this one; no byte code is left in the source tree.
sys.dont_write_bytecode = True
from browser_trace_test import (  # noqa: E402
    HERCULES_ASSIGN, PAST_START_UP, TIMEOUT_S, Browser, Served, check)

STATEMENTS = "A=SINX\nB=GAUSS\nC=A*COS2X\n"
ARRAY_FILES = ["a.dat", "b.dat", "c.dat", "ia.dat", "ib.dat", "ic.dat"]
HARD_COPIES = ["vexa-plot-001.hpgl", "vexa-plot-001.svg", "vexa-print-001.pdf"]


class NativeFolder:
    """A working folder for the native program, kept across its runs, as the browser's is."""

    def __init__(self, vexa, scratch, assign=HERCULES_ASSIGN):
        self.vexa = vexa
        self.path = os.path.join(scratch, "native")
        os.mkdir(self.path)
        with open(os.path.join(self.path, "ASSIGN.SYS"), "wb") as f:
            f.write(assign)
        dat = os.path.join(os.path.dirname(os.path.abspath(vexa)), "vexa.dat")
        os.symlink(dat, os.path.join(self.path, "vexa.dat"))

    def run(self, keys):
        trace = os.path.join(self.path, "..", "native-trace")
        env = dict(os.environ, GSX_SCREEN="headless", GSX_TRACE=trace)
        done = subprocess.run([self.vexa], input=keys.encode(), cwd=self.path, env=env,
                              capture_output=True, timeout=TIMEOUT_S, check=False)
        with open(trace, encoding="latin-1") as f:
            result = f.read()
        os.remove(trace)
        return result, done.returncode

    def read(self, name):
        with open(os.path.join(self.path, name), "rb") as f:
            return f.read()

    def close(self):
        shutil.rmtree(self.path)


class Page:
    """The page in the browser, its files kept in the browser's store between loads."""

    def __init__(self, browser, url, downloads):
        self.browser = browser
        self.url = url
        self.downloads = downloads
        # The store and the settings start empty: each case's files are its own.
        browser.call("Page.navigate", url="about:blank")
        browser.call("Storage.clearDataForOrigin", origin=url.rstrip("/"),
                     storageTypes="indexeddb,local_storage")
        browser.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)

    def load(self):
        """Loads the page anew, until its program waits for a key."""
        self.navigate()
        self.wait_for_start()

    def navigate(self):
        """Loads the page anew (the page before it marked, so that only the new one answers)."""
        self.browser.evaluate("window.pageBefore = true")
        self.browser.call("Page.navigate", url=self.url + "?trace")

    def wait_for_start(self):
        self.browser.wait_for("typeof pageBefore === 'undefined' && typeof Module !== "
                              "'undefined' && Module.vexaWaiting && Module.vexaWaiting()")

    def run(self, keys):
        """Types the keys into the loaded page: its trace and exit status, once its files are
        in the store."""
        self.browser.type_keys(keys)
        return self.ended()

    def ended(self):
        """The trace and exit status of the page's program, once it ended and its files are in
        the store."""
        status = self.browser.wait_for("Module.exitStatus !== null && String(Module.exitStatus)")
        self.browser.wait_for("vexaFiles.inStore()")
        return self.browser.evaluate("Module.vexaTrace()"), int(status)

    def run_typed_at_start(self, keys):
        """Loads the page anew with the keys handed over as soon as its scripts have run, before
        the program has started: its trace and exit status, and whether the keys came before
        the stored files were in."""
        codes = [13 if c == "\n" else ord(c) for c in keys]
        # Scripts for new documents run only with the page domain on.
        self.browser.call("Page.enable")
        script = self.browser.call("Page.addScriptToEvaluateOnNewDocument", source=f"""
            document.addEventListener('DOMContentLoaded', () => {{
              window.typedEarly = performance.getEntriesByName('vexa-files-loaded').length === 0;
              Module.vexaType({codes});
            }});""")["identifier"]
        try:
            self.navigate()
            self.browser.wait_for("typeof pageBefore === 'undefined' && "
                                  "typeof Module !== 'undefined'")
            run = self.ended()
        finally:
            self.browser.call("Page.removeScriptToEvaluateOnNewDocument", identifier=script)
        return run, self.browser.evaluate("window.typedEarly")

    def upload(self, paths):
        root = self.browser.call("DOM.getDocument")["root"]["nodeId"]
        node = self.browser.call("DOM.querySelector", nodeId=root,
                                 selector="#upload-files")["nodeId"]
        self.browser.call("DOM.setFileInputFiles", files=paths, nodeId=node)
        names = [os.path.basename(p).lower() for p in paths]
        self.browser.wait_for(f"vexaFiles.inStore() && {self.listed_js(names)}")

    def listed(self, area):
        return self.browser.evaluate(
            f"[...document.querySelectorAll('#{area} a')].map(a => a.dataset.file)")

    @staticmethod
    def listed_js(lower_names):
        return (f"{lower_names!r}.every(n => [...document.querySelectorAll('#file-list a')]"
                ".some(a => a.dataset.file.toLowerCase() === n))")

    def download(self, name):
        """The file as the page's list hands it to the browser's downloads."""
        self.browser.evaluate(
            f"document.querySelector('#file-list a[data-file=\"{name}\"]').click()")
        path = os.path.join(self.downloads, name)
        deadline = time.monotonic() + TIMEOUT_S
        while time.monotonic() < deadline:
            if os.path.exists(path) and not any(n.endswith(".crdownload")
                                                for n in os.listdir(self.downloads)):
                with open(path, "rb") as f:
                    return f.read()
            time.sleep(0.02)
        raise RuntimeError(f"{name} was not downloaded")


def check_trace(failures, name, browser_run, native_run):
    (trace, status), (expected, expected_status) = browser_run, native_run
    detail = (f"status {status}, native {expected_status}\n--- browser\n{trace}--- native\n"
              f"{expected}")
    check(failures, f"{name}: {len(trace.splitlines())} trace lines, status {status}",
          trace == expected and status == expected_status, detail)


def save_reload_restore(page, native, _scratch, failures):
    saving = PAST_START_UP + STATEMENTS + "SAVE\nEXIT\n"
    restoring = PAST_START_UP + "RESTORE\nEXIT\n"
    page.load()
    check_trace(failures, "SAVE", page.run(saving), native.run(saving))
    # A new load of the page: a new program, the files from the store.
    page.load()
    check_trace(failures, "RESTORE after a reload", page.run(restoring), native.run(restoring))
    check(failures, "the saved files are listed",
          sorted(page.listed("file-list")) == sorted(ARRAY_FILES), page.listed("file-list"))
    for name in ("a.dat", "ic.dat"):
        check(failures, f"{name} downloads as saved", page.download(name) == native.read(name))


def keys_before_the_files(page, native, _scratch, failures):
    """Keys typed while the page starts are held until the stored files are in: RESTORE, typed
    before, reads what SAVE wrote."""
    saving = PAST_START_UP + STATEMENTS + "SAVE\nEXIT\n"
    restoring = PAST_START_UP + "RESTORE\nEXIT\n"
    page.load()
    check_trace(failures, "SAVE", page.run(saving), native.run(saving))
    run, early = page.run_typed_at_start(restoring)
    check(failures, "the keys were typed before the stored files were in", early is True)
    check_trace(failures, "RESTORE typed before the files were in", run, native.run(restoring))


def upload_file_restore(page, native, scratch, failures):
    uploads = os.path.join(scratch, "uploads")
    os.mkdir(uploads)
    # FILE finds a name typed in capitals in any case; RESTORE reads a.dat only as a.dat, which
    # the upload gives A.DAT.
    files = {
        "Wave.txt": "".join(f"{math.sin(i / 10):.6f}\r\n" for i in range(300)),
        "A.DAT": "".join(f"{i * 0.25 - 20}\n" for i in range(256)),
    }
    paths = []
    for name, text in files.items():
        paths.append(os.path.join(uploads, name))
        with open(paths[-1], "w") as f:
            f.write(text)
        native_name = name.lower() if name.lower() in ARRAY_FILES else name
        with open(os.path.join(native.path, native_name), "w") as f:
            f.write(text)
    keys = PAST_START_UP + "FILE\nWAVE.TXT\nx\nRESTORE\nEXIT\n"
    page.load()
    page.upload(paths)
    # Uploaded, then read by a program started later: the files came back from the store.
    page.load()
    check(failures, "uploads are listed under the names FILE and RESTORE read",
          sorted(page.listed("file-list")) == ["Wave.txt", "a.dat"], page.listed("file-list"))
    check_trace(failures, "FILE and RESTORE of uploaded files", page.run(keys), native.run(keys))


def well_formed_pdf(data):
    """Whether the PDF's cross-reference table points at its objects and its stream lengths
    are right: what a reader needs to open it."""
    start = int(re.search(rb"startxref\n(\d+)\n%%EOF\n$", data).group(1))
    if not data.startswith(b"%PDF-1.") or data[start:start + 5] != b"xref\n":
        return False
    count = int(re.match(rb"xref\n0 (\d+)\n", data[start:]).group(1))
    entries = re.findall(rb"(\d{10}) 00000 n \n", data[start:])
    if len(entries) != count - 1:
        return False
    for number, offset in enumerate(entries, start=1):
        if not data[int(offset):].startswith(b"%d 0 obj\n" % number):
            return False
    for length, body in re.findall(rb"/Length (\d+) >>\nstream\n(.*?)endstream", data, re.S):
        if int(length) != len(body):
            return False
    if shutil.which("pdfinfo"):
        info = subprocess.run(["pdfinfo", "-"], input=data, capture_output=True, check=False)
        return info.returncode == 0 and re.search(rb"Pages: +1\n", info.stdout) is not None
    return True


def print_and_plot(page, native, _scratch, failures):
    keys = PAST_START_UP + STATEMENTS + "PRINT\nPLOT\nEXIT\n"
    page.load()
    check_trace(failures, "PRINT and PLOT", page.run(keys), native.run(keys))
    check(failures, "the hard copies are listed", page.listed("file-list") == HARD_COPIES,
          page.listed("file-list"))
    check(failures, "the last hard copy is offered", page.listed("hard-copies") == HARD_COPIES[:2],
          page.listed("hard-copies"))
    # The downloads come from a new load of the page: the hard copies were kept in the store.
    page.load()
    check(failures, "the hard copies are kept", page.listed("file-list") == HARD_COPIES,
          page.listed("file-list"))
    hpgl = page.download("vexa-plot-001.hpgl")
    check(failures, "the HP-GL program is the native one",
          hpgl == native.read("vexa-plot-001.hpgl"), f"{len(hpgl)} bytes")
    pdf = page.download("vexa-print-001.pdf")
    check(failures, "the printed page is a well-formed PDF", well_formed_pdf(pdf))
    svg = ElementTree.fromstring(page.download("vexa-plot-001.svg"))
    lines = svg.findall(".//{http://www.w3.org/2000/svg}polyline")
    check(failures, f"the plot preview is an SVG image with {len(lines)} lines",
          svg.tag == "{http://www.w3.org/2000/svg}svg" and len(lines) > 3)
    page.browser.evaluate("document.querySelector('#file-list a[data-file=\"vexa-print-001.pdf\"]')"
                          ".parentElement.querySelector('button').click()")
    page.browser.wait_for("vexaFiles.inStore()")
    page.load()
    check(failures, "a removed file stays removed", page.listed("file-list") == HARD_COPIES[:2],
          page.listed("file-list"))


def pasted_print_and_plot(page, native, _scratch, failures):
    """PRINT and PLOT handed over at once, as a paste types them: the program holds keys typed
    ahead before it reads them, and the offer is still of the last statement's copies."""
    keys = PAST_START_UP + STATEMENTS + "PRINT\nPLOT\nEXIT\n"
    page.load()
    codes = [13 if c == "\n" else ord(c) for c in keys]
    page.browser.evaluate(f"Module.vexaType({codes})")
    check_trace(failures, "PRINT and PLOT typed ahead", page.ended(), native.run(keys))
    check(failures, "the last hard copy is offered", page.listed("hard-copies") == HARD_COPIES[:2],
          page.listed("hard-copies"))


def settings(page, native, _scratch, failures):
    """The 80-column screen and no plotter, chosen on the page and started with its button."""
    keys = PAST_START_UP + STATEMENTS + "PLOT\nPRINT\nEXIT\n"
    page.load()
    page.browser.evaluate("const screen = document.getElementById('screen-class');"
                          "screen.value = '80';"
                          "screen.dispatchEvent(new Event('change', {bubbles: true}));"
                          "document.getElementById('plotter').click();"
                          "window.pageBefore = true;"
                          "document.getElementById('restart').click()")
    page.wait_for_start()
    shown = page.browser.evaluate("[document.getElementById('screen-class').value,"
                                  "document.getElementById('printer').checked,"
                                  "document.getElementById('plotter').checked]")
    check(failures, "the settings are kept", shown == ["80", True, False], shown)
    check_trace(failures, "the 80-column screen with a printer only", page.run(keys),
                native.run(keys))


# Each case with the ASSIGN.SYS of its native folder.
CASES = [
    (save_reload_restore, HERCULES_ASSIGN),
    (keys_before_the_files, HERCULES_ASSIGN),
    (upload_file_restore, HERCULES_ASSIGN),
    (print_and_plot, HERCULES_ASSIGN),
    (pasted_print_and_plot, HERCULES_ASSIGN),
    (settings, b"21 DD3EPSNL.SYS\r\n01 IBMBLMP3.SYS\r\n:EOA"),
]


def main():
    vexa, dist, chromium = sys.argv[1:4]
    failures = []
    with tempfile.TemporaryDirectory() as scratch, Served(dist) as served:
        browser = Browser(chromium, scratch)
        try:
            for case, assign in CASES:
                downloads = tempfile.mkdtemp(dir=scratch)
                native = NativeFolder(vexa, scratch, assign)
                page = Page(browser, served.url, downloads)
                case(page, native, scratch, failures)
                native.close()
                shutil.rmtree(downloads)
        finally:
            browser.close()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
