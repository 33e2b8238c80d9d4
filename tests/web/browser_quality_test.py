#!/usr/bin/env python3
"""The page judged by real tools, served as a real host serves it (bench/serve_gzip.py): axe-core
finds no violation at the title page, after a plot, in HELP, with the settings in use and with a
link's question open; Lighthouse gives accessibility, best practices and SEO 1.0 with its mobile
and its desktop settings (the categories that do not depend on timing: those are bench/'s).

Usage: browser_quality_test.py VEXA DIST CHROMIUM TOOLS
  TOOLS: the folder npm installed lighthouse and axe-core into (scripts/install-deps.sh)
"""

import json
import os
import subprocess
import sys
import tempfile

# The helpers come from the trace test beside this one and the server from bench/; no byte code
# is left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))
from browser_trace_test import PAST_START_UP, Browser  # noqa: E402
from serve_gzip import GzipServed  # noqa: E402

STARTED = "typeof Module !== 'undefined' && Module.vexaWaiting && Module.vexaWaiting()"
TWO_FRAMES = "new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)))"
CATEGORIES = ["accessibility", "best-practices", "seo"]
LIGHTHOUSE_TIMEOUT_S = 120
# Chromium as the trace test runs it.
CHROMIUM_FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update",
                  "--disable-sync"]


def axe_violations(browser, axe_source):
    """The violations axe-core finds in the page as it is now, as 'rule: node' lines."""
    browser.call("Runtime.evaluate", awaitPromise=True, expression=TWO_FRAMES)
    if not browser.evaluate("typeof axe !== 'undefined'"):
        browser.evaluate(axe_source + "\ntrue")
    result = browser.call("Runtime.evaluate", awaitPromise=True, returnByValue=True, expression=(
        "axe.run(document, {resultTypes: ['violations']}).then((r) => r.violations.map((v) =>"
        " v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', ')))"))
    return result["result"]["value"]


def axe_states(browser, url, axe_source):
    """Each state of the page with the violations axe-core finds in it."""
    browser.call("Page.navigate", url=url)
    browser.wait_for(STARTED)
    yield "the title page", axe_violations(browser, axe_source)
    browser.type_keys(PAST_START_UP + "A=SINX\nB=COSX\nC=A*B\n")
    browser.wait_for(STARTED)
    yield "after a plot", axe_violations(browser, axe_source)
    browser.type_keys("HELP\n")
    browser.wait_for(STARTED)
    yield "in HELP", axe_violations(browser, axe_source)
    browser.evaluate("document.getElementById('screen-class').focus(); true")
    yield "with the settings in use", axe_violations(browser, axe_source)
    browser.call("Page.navigate", url="about:blank")
    browser.call("Page.navigate", url=url + "#run=A%3DSINX%0AB%3DCOSX")
    browser.wait_for("document.getElementById('link-dialog') !== null && "
                     "!document.getElementById('link-dialog').hidden")
    yield "with a link's question", axe_violations(browser, axe_source)


def lighthouse(tools, chromium, url, preset, scratch):
    """Lighthouse's scores of the categories, and the audits that lost them."""
    report = os.path.join(scratch, f"lighthouse-{preset}.json")
    flags = CHROMIUM_FLAGS + (["--no-sandbox"] if os.geteuid() == 0 else [])
    command = ["node", os.path.join(tools, "node_modules", "lighthouse", "cli", "index.js"), url,
               f"--chrome-path={chromium}", f"--chrome-flags={' '.join(flags)}",
               f"--only-categories={','.join(CATEGORIES)}", "--output=json",
               f"--output-path={report}", "--quiet"]
    if preset == "desktop":
        command.append("--preset=desktop")
    # Lighthouse's Chromium keeps its scratch files in the scratch folder too.
    subprocess.run(command, check=True, timeout=LIGHTHOUSE_TIMEOUT_S,
                   env=dict(os.environ, TMPDIR=scratch), stdout=subprocess.DEVNULL)
    with open(report, encoding="utf-8") as f:
        result = json.load(f)
    scores = {name: result["categories"][name]["score"] for name in CATEGORIES}
    lost = [ref["id"] for name in CATEGORIES for ref in result["categories"][name]["auditRefs"]
            if (result["audits"][ref["id"]].get("score") or 1) < 1]
    return scores, lost


def main():
    _vexa, dist, chromium, tools = sys.argv[1:5]
    with open(os.path.join(tools, "node_modules", "axe-core", "axe.min.js"),
              encoding="utf-8") as f:
        axe_source = f.read()
    failures = 0
    with tempfile.TemporaryDirectory() as scratch, GzipServed(dist) as served:
        browser = Browser(chromium, os.path.join(scratch, "axe"))
        try:
            for state, violations in axe_states(browser, served.url, axe_source):
                if violations:
                    failures += 1
                    print(f"FAIL axe-core {state}: {'; '.join(violations)}")
                else:
                    print(f"ok axe-core {state}: no violation")
        finally:
            browser.close()
        for preset in ("mobile", "desktop"):
            scores, lost = lighthouse(tools, chromium, served.url, preset, scratch)
            shown = ", ".join(f"{name} {score}" for name, score in scores.items())
            if all(score == 1 for score in scores.values()):
                print(f"ok Lighthouse {preset}: {shown}")
            else:
                failures += 1
                print(f"FAIL Lighthouse {preset}: {shown}; lost in {', '.join(lost)}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
