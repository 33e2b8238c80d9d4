"""The VEXA kernel for Jupyter: each cell's lines go to one `vexa --serve` (see vexa(1), MACHINE
INTERFACE), kept for the kernel's life, so the arrays of one cell are there in the next. A cell
shows the screen after its last line (PNG, with SVG beside it), the messages of its failed lines
as error output, and the files it wrote. Completion and inspection come from `vexa --keywords`.
"""

import base64
import json
import os
import shutil
import signal
import subprocess

import kernel_app  # noqa: F401 (first: it keeps the imports of ipykernel below light)
from ipykernel.kernelbase import Kernel

# The statements that page or wait for single keys: in a cell they would take the lines after
# them as their keys.
INTERACTIVE = ("HELP", "FILE")


# --vexa PATH on the kernel's command line (the build tree's kernel names its own vexa), set by
# start_kernel.py.
PROGRAM = None


def vexa_program():
    """The vexa to run: --vexa's, else the one installed beside this kernel's folder
    (share/jupyter/kernels/vexa -> bin/vexa), else vexa on the PATH."""
    if PROGRAM:
        return PROGRAM
    here = os.path.dirname(os.path.abspath(__file__))
    beside = os.path.normpath(os.path.join(here, "..", "..", "..", "..", "bin", "vexa"))
    return beside if os.access(beside, os.X_OK) else shutil.which("vexa") or "vexa"


class Vexa:
    """One vexa --serve and the objects it answers with."""

    def __init__(self, program):
        # A session of its own: an interrupt of the kernel is the kernel's, not VEXA's.
        self.process = subprocess.Popen([program, "--serve"], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, start_new_session=True)
        self.version = self.read()
        self.line = 0
        self.answers = []  # of the cell being run

    def send(self, line):
        self.line += 1
        self.process.stdin.write(line.encode("latin-1", "replace") + b"\n")
        self.process.stdin.flush()

    def read(self):
        text = self.process.stdout.readline()
        if not text:
            raise EOFError("vexa ended")
        return json.loads(text)

    def ask(self, line):
        """Sends one line and returns the object that answers it, also kept in answers."""
        # The count goes first: a line sent is a line VEXA answers, even if an interrupt ends
        # the wait for its answer, which the next question then passes over.
        self.send(line)
        answer = self.read()
        while answer.get("line") != self.line:
            answer = self.read()
        self.answers.append(answer)
        return answer

    def close(self):
        if self.process.poll() is None:
            self.process.stdin.close()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def keyword_table(program):
    """The keywords in table order, each with its help line."""
    listing = subprocess.run([program, "--keywords"], capture_output=True, text=True).stdout
    return [tuple(row.split("\t", 1)) for row in listing.splitlines() if "\t" in row]


def word_before(code, cursor):
    start = cursor
    while start > 0 and code[start - 1].isalnum():
        start -= 1
    return start


class VexaKernel(Kernel):
    implementation = "vexa"
    implementation_version = "1"
    language = "vexa"
    language_version = "1.5"
    language_info = {"name": "vexa", "mimetype": "text/plain", "file_extension": ".vexa"}
    banner = "VEXA, the signal-processing calculator"

    def __init__(self, **kwargs):
        super().__init__(**kwargs)
        self.program = vexa_program()
        self.vexa = Vexa(self.program)
        # A first picture takes nearly twice as long as later ones: VEXA draws one while the
        # kernel waits for its client to be ready, and the first cell passes over its answer.
        self.vexa.send(json.dumps({"picture": "png"}))
        self.table = None

    @property
    def keywords(self):
        """The keyword table, asked of vexa at the first completion or inspection."""
        if self.table is None:
            self.table = keyword_table(self.program)
        return self.table

    def do_execute(self, code, silent, store_history=True, user_expressions=None,
                   allow_stdin=False):
        if self.vexa.process.poll() is not None:  # EXIT or QUIT ended the one before
            self.vexa = Vexa(self.program)
        self.vexa.answers = []
        # An interrupt is noted and the cell stops before its next statement: a statement
        # sent is always answered, so VEXA and the kernel stay in step.
        self.interrupted = False
        previous = signal.signal(signal.SIGINT, self.note_interrupt)
        try:
            self.run_lines(code)
        except KeyboardInterrupt:
            # One that came before this cell's own handler was in place.
            self.interrupted = True
        finally:
            signal.signal(signal.SIGINT, previous)
        interrupted = self.interrupted
        answers = self.vexa.answers
        failures = [f"{a['text']}: {a['message']}" for a in answers if a["outcome"] == "error"]
        files = [name for a in answers for name in a.get("files", [])]
        ended = any(a["outcome"] == "ended" for a in answers)
        if not silent and not ended:
            self.show_screen()
        if ended:
            self.vexa.close()
        if not silent and ended:
            self.send_response(self.iopub_socket, "stream",
                               {"name": "stdout", "text": "VEXA ended: the next cell starts a new one\n"})
        if not silent and files:
            self.send_response(self.iopub_socket, "stream",
                               {"name": "stdout", "text": "wrote " + " ".join(files) + "\n"})
        if not silent and failures:
            self.send_response(self.iopub_socket, "stream",
                               {"name": "stderr", "text": "\n".join(failures) + "\n"})
        if interrupted:
            return self.failed("KeyboardInterrupt", "interrupted between statements")
        if failures:
            return self.failed("VexaError", failures[0])
        return {"status": "ok", "execution_count": self.execution_count, "payload": [],
                "user_expressions": {}}

    def note_interrupt(self, number, frame):
        self.interrupted = True

    def run_lines(self, code):
        for line in code.splitlines():
            if self.interrupted:
                return
            if line.strip().upper().split(" ")[0] in INTERACTIVE:
                self.vexa.answers.append({"outcome": "error", "text": line,
                                          "message": "not in a notebook (it waits for keys)"})
            elif self.vexa.ask(line)["outcome"] == "ended":
                return

    def failed(self, name, value):
        content = {"ename": name, "evalue": value, "traceback": [value]}
        self.send_response(self.iopub_socket, "error", content)
        return dict(content, status="error", execution_count=self.execution_count)

    def show_screen(self):
        data = {}
        for fmt, mime in (("png", "image/png"), ("svg", "image/svg+xml")):
            answer = self.vexa.ask(json.dumps({"picture": fmt}))
            if "data" in answer:
                data[mime] = answer["data"]
        if "image/svg+xml" in data:
            # Notebooks hold SVG as text, without the XML declaration (renderers refuse it
            # in a string).
            svg = base64.b64decode(data["image/svg+xml"]).decode("utf-8")
            data["image/svg+xml"] = svg[svg.index("?>") + 2:].lstrip() if svg.startswith("<?xml") else svg
        if data:
            self.send_response(self.iopub_socket, "display_data", {"data": data, "metadata": {}})

    def do_complete(self, code, cursor_pos):
        start = word_before(code, cursor_pos)
        prefix = code[start:cursor_pos].upper()
        matches = [word for word, _ in self.keywords if word.startswith(prefix) and prefix]
        return {"status": "ok", "matches": matches, "cursor_start": start,
                "cursor_end": cursor_pos, "metadata": {}}

    def do_inspect(self, code, cursor_pos, detail_level=0, omit_sections=()):
        start = word_before(code, cursor_pos)
        end = cursor_pos
        while end < len(code) and code[end].isalnum():
            end += 1
        word = code[start:end].upper()
        help_line = dict(self.keywords).get(word, "")
        found = bool(help_line.strip())
        return {"status": "ok", "found": found,
                "data": {"text/plain": help_line.strip()} if found else {}, "metadata": {}}

    def do_shutdown(self, restart):
        self.vexa.close()
        return {"status": "ok", "restart": restart}
