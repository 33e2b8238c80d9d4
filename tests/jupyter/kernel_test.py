"""The VEXA kernel as Jupyter runs it: started by jupyter_client's KernelManager from the build
tree's kernelspec, and the lab sheet in docs/ executed by nbclient as `jupyter nbconvert
--execute` would, and the kernel that vexa --install-kernel installs. Arguments: the build
tree, the source tree, cmake (for an installation to install from). Status 77 (skipped) without
Debian's jupyter-client, python3-ipykernel, python3-nbclient and jupyter-nbconvert."""

import base64
import json
import os
import subprocess
import sys
import tempfile
import time
import unittest

BUILD, SOURCE, CMAKE = sys.argv[1], sys.argv[2], sys.argv[3]
SCRATCH = tempfile.TemporaryDirectory()
for variable, folder in (("JUPYTER_RUNTIME_DIR", "runtime"), ("IPYTHONDIR", "ipython"),
                         ("XDG_CONFIG_HOME", "config"), ("JUPYTER_CONFIG_DIR", "jconfig"),
                         ("JUPYTER_DATA_DIR", "data")):
    os.environ[variable] = os.path.join(SCRATCH.name, folder)
os.environ["JUPYTER_PATH"] = os.path.join(BUILD, "jupyter")

try:
    import nbclient
    import nbformat
    import psutil
    from jupyter_client import BlockingKernelClient
    from jupyter_client.manager import start_new_kernel
    from nbconvert import HTMLExporter
except ImportError as missing:
    print(f"skipped: {missing}")
    sys.exit(77)

TIMEOUT = 60
KERNEL_FOLDER = os.path.join(BUILD, "jupyter", "kernels", "vexa")


def run_cell(client, code):
    """The reply and the iopub messages of one cell, by type."""
    msg_id = client.execute(code)
    reply = client.get_shell_msg(timeout=TIMEOUT)
    while reply["parent_header"].get("msg_id") != msg_id:
        reply = client.get_shell_msg(timeout=TIMEOUT)
    outputs = []
    while True:
        message = client.get_iopub_msg(timeout=TIMEOUT)
        if message["parent_header"].get("msg_id") != msg_id:
            continue
        if message["msg_type"] == "status" and message["content"]["execution_state"] == "idle":
            break
        outputs.append(message)
    return reply["content"], outputs


def of_type(outputs, kind):
    return [m["content"] for m in outputs if m["msg_type"] == kind]


def first_value(path):
    with open(path) as data:
        return data.readline().strip()


class Kernel(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(dir=SCRATCH.name)
        cls.manager, cls.client = start_new_kernel(kernel_name="vexa", cwd=cls.folder,
                                                   startup_timeout=TIMEOUT)

    @classmethod
    def tearDownClass(cls):
        cls.client.stop_channels()
        cls.manager.shutdown_kernel(now=True)

    def path(self, name):
        return os.path.join(self.folder, name)

    def test_1_a_cell_shows_the_screen_its_failures_and_files_and_keeps_its_arrays(self):
        reply, outputs = run_cell(self.client, "A=SINX\nB=A CONV GAUSS")
        self.assertEqual(reply["status"], "ok")
        [picture] = of_type(outputs, "display_data")
        self.assertEqual(base64.b64decode(picture["data"]["image/png"])[:8], b"\x89PNG\r\n\x1a\n")
        self.assertTrue(picture["data"]["image/svg+xml"].startswith("<svg"))

        reply, outputs = run_cell(self.client, "A=1/0\nC=A CONV GAUSS\nSAVE")
        self.assertEqual((reply["status"], reply["evalue"]), ("error", "A=1/0: DIVIDE BY ZERO"))
        streams = {s["name"]: s["text"] for s in of_type(outputs, "stream")}
        self.assertEqual(streams["stderr"], "A=1/0: DIVIDE BY ZERO\n")
        self.assertEqual(streams["stdout"], "wrote a.dat b.dat c.dat ia.dat ib.dat ic.dat\n")
        # The lines after the failed one ran, on the arrays of the cell before.
        with open(self.path("b.dat")) as b, open(self.path("c.dat")) as c:
            self.assertEqual(b.read(), c.read())

    def test_2_completion_offers_the_keyword_tables_words(self):
        reply = self.client.complete("B=SI", 4, reply=True, timeout=TIMEOUT)["content"]
        expected = {"SINX"} | {f"SIN{n}X" for n in range(2, 10)} | {"SINCX"} | {
            f"SINC{n}X" for n in range(2, 10)} | {"SIGN"}
        self.assertEqual(set(reply["matches"]), expected)
        self.assertEqual((reply["cursor_start"], reply["cursor_end"]), (2, 4))

    def test_3_inspection_gives_the_keywords_help_line(self):
        reply = self.client.inspect("C=FT(A)", 3, reply=True, timeout=TIMEOUT)["content"]
        self.assertTrue(reply["found"])
        self.assertEqual(reply["data"]["text/plain"],
                         "FT IFT  Fourier transform, inverse   HT IHT  Hartley, not available")
        reply = self.client.inspect("C=NOTAWORD", 5, reply=True, timeout=TIMEOUT)["content"]
        self.assertFalse(reply["found"])

    def test_4_an_interrupt_stops_the_cell_between_statements(self):
        run_cell(self.client, "A=0*A")
        statements = 200000
        # Not stop_on_error: the kernel would then abort the cells sent after the interrupted one
        # while it still had them queued.
        msg_id = self.client.execute("A=A+1\n" * statements + "A=0*A", stop_on_error=False)
        # The interrupt comes once the cell is running, whatever the machine's pace: after the
        # kernel says it is busy with it, and a moment for its first statements.
        while True:
            message = self.client.get_iopub_msg(timeout=TIMEOUT)
            if (message["parent_header"].get("msg_id") == msg_id
                    and message["msg_type"] == "status"
                    and message["content"]["execution_state"] == "busy"):
                break
        time.sleep(0.2)
        self.manager.interrupt_kernel()
        reply = self.client.get_shell_msg(timeout=TIMEOUT)
        while reply["parent_header"].get("msg_id") != msg_id:
            reply = self.client.get_shell_msg(timeout=TIMEOUT)
        self.assertEqual(reply["content"]["ename"], "KeyboardInterrupt")
        run_cell(self.client, "SAVE")
        # A whole number of statements ran: A holds one value, a count short of them all.
        with open(self.path("a.dat")) as a:
            values = set(a.read().split())
        self.assertEqual(len(values), 1)
        count = float(values.pop())
        self.assertTrue(0 < count < statements and count == int(count), count)

    def test_5_exit_ends_vexa_and_the_next_cell_has_a_new_one(self):
        run_cell(self.client, "A=SINX")
        reply, outputs = run_cell(self.client, "EXIT\nA=COSX")
        self.assertEqual(reply["status"], "ok")
        self.assertEqual([s["text"] for s in of_type(outputs, "stream")],
                         ["VEXA ended: the next cell starts a new one\n"])
        run_cell(self.client, "SAVE")
        self.assertEqual(first_value(self.path("a.dat")), "0.000000E+000")

    def test_6_a_restart_keeps_nothing(self):
        run_cell(self.client, "A=SINX")
        self.manager.restart_kernel(now=True)
        self.client.wait_for_ready(timeout=TIMEOUT)
        reply, _ = run_cell(self.client, "SAVE")
        self.assertEqual(reply["status"], "ok")
        self.assertEqual(first_value(self.path("a.dat")), "0.000000E+000")


class Launch(unittest.TestCase):
    """The kernel's own application: what IPKernelApp did for it, it must still do."""

    def test_a_second_client_is_welcomed_an_idle_interrupt_is_ignored_and_shutdown_is_clean(self):
        folder = tempfile.mkdtemp(dir=SCRATCH.name)
        manager, first = start_new_kernel(kernel_name="vexa", cwd=folder, startup_timeout=TIMEOUT)
        kernel = psutil.Process(manager.provisioner.process.pid)
        try:
            # A client of its own (its own session and so its own identity on the shell channel).
            second = BlockingKernelClient()
            second.load_connection_file(manager.connection_file)
            second.start_channels()
            welcome = second.get_iopub_msg(timeout=TIMEOUT)
            self.assertEqual((welcome["msg_type"], welcome["content"]), ("iopub_welcome", {"subscription": ""}))
            manager.interrupt_kernel()  # between cells: nothing to stop
            time.sleep(0.2)
            self.assertTrue(manager.is_alive())
            for client in (first, second):
                reply, outputs = run_cell(client, "A=SINX")
                self.assertEqual(reply["status"], "ok")
                self.assertEqual(len(of_type(outputs, "display_data")), 1)
            second.stop_channels()
            [vexa] = kernel.children()
            process = manager.provisioner.process
            manager.shutdown_kernel(now=False)
            # The kernel ended by itself (not killed after the manager's wait) and ended its VEXA.
            self.assertEqual(process.returncode, 0)
            self.assertFalse(vexa.is_running())
        finally:
            first.stop_channels()
            if manager.has_kernel:
                manager.shutdown_kernel(now=True)

    def test_the_kernel_imports_no_shell_and_the_packages_it_passes_over_still_import(self):
        check = """import sys
sys.path.insert(0, sys.argv[1])
import kernel_app, vexa_kernel
shell = ("IPython.core.interactiveshell", "IPython.terminal", "jedi", "prompt_toolkit",
         "ipykernel.kernelapp", "ipykernel.ipkernel", "jupyter_client.manager")
print(sorted(name for name in shell if name in sys.modules))
kernel_app.DEFERRED.started()  # as the kernel's start ends
import ipykernel, IPython
from jupyter_client import KernelManager
from ipykernel import kernelapp
print(ipykernel.__version__ == ipykernel._version.__version__, callable(IPython.get_ipython),
      KernelManager.__name__, kernelapp.IPKernelApp.__name__)
"""
        run = subprocess.run(["/usr/bin/python3", "-c", check, KERNEL_FOLDER], capture_output=True,
                             text=True, timeout=TIMEOUT)
        self.assertEqual(run.stdout, "[]\nTrue True KernelManager IPKernelApp\n", run.stderr)

    def test_a_command_line_or_connection_file_it_cannot_start_from_says_why(self):
        good = {"shell_port": 5001, "iopub_port": 5002, "stdin_port": 5003, "control_port": 5004,
                "hb_port": 5005, "ip": "127.0.0.1", "transport": "tcp", "key": "k",
                "signature_scheme": "hmac-sha256"}
        missing = os.path.join(SCRATCH.name, "none.json")
        cases = (  # (arguments, or a connection file's text), status, the start of its message
            (["--vexa"], 2, "usage: -f CONNECTION_FILE"),
            (["-f", missing, "more"], 2, "usage: -f CONNECTION_FILE"),
            (["-f", missing], 1, f"connection file {missing}: [Errno 2]"),
            ("{not json", 1, "connection file"),
            (json.dumps(dict(good, shell_port="x")), 1, "connection file"),
            (json.dumps({k: v for k, v in good.items() if k != "hb_port"}), 1, "connection file"),
            (json.dumps(dict(good, control_port=70000)), 1, "connection file"),
            (json.dumps(dict(good, transport="udp")), 1, "connection file"),
        )
        for arguments, status, message in cases:
            with self.subTest(arguments=arguments):
                if isinstance(arguments, str):
                    path = os.path.join(SCRATCH.name, "connection.json")
                    with open(path, "w") as connection:
                        connection.write(arguments)
                    arguments = ["-f", path]
                run = subprocess.run(["/usr/bin/python3", os.path.join(KERNEL_FOLDER, "start_kernel.py")]
                                     + arguments, capture_output=True, text=True, timeout=TIMEOUT)
                self.assertEqual(run.returncode, status, run.stderr)
                self.assertTrue(run.stderr.startswith(message), run.stderr)
                self.assertEqual(run.stderr.count("\n"), 1, run.stderr)  # one line, no traceback


class InstallKernel(unittest.TestCase):
    """vexa --install-kernel: where Jupyter looks for the user's kernels, a kernel there that
    runs, and what it refuses."""

    @classmethod
    def setUpClass(cls):
        # An installation, as cmake --install makes it: its vexa finds the kernel beside it.
        cls.prefix = tempfile.mkdtemp(dir=SCRATCH.name)
        subprocess.run([CMAKE, "--install", BUILD, "--prefix", cls.prefix], check=True,
                       capture_output=True, timeout=TIMEOUT)
        cls.vexa = os.path.join(cls.prefix, "bin", "vexa")

    def install(self, environment, program=None):
        return subprocess.run([program or self.vexa, "--install-kernel"], capture_output=True,
                              text=True, env=environment, timeout=TIMEOUT)

    def environment(self, **variables):
        """This test's variables, without those that name Jupyter's folders unless given."""
        environment = {name: value for name, value in os.environ.items()
                       if name not in ("JUPYTER_DATA_DIR", "XDG_DATA_HOME", "HOME", "JUPYTER_PATH")}
        environment.update(variables)
        return environment

    def jupyter_finds(self, environment):
        """The vexa kernel's folder as Jupyter's own kernelspec lookup finds it there."""
        find = ("from jupyter_client.kernelspec import KernelSpecManager; "
                "print(KernelSpecManager().find_kernel_specs().get('vexa'))")
        run = subprocess.run(["/usr/bin/python3", "-c", find], capture_output=True, text=True,
                             env=environment, timeout=TIMEOUT, check=True)
        return run.stdout.strip()

    def test_it_installs_where_jupyter_looks_and_the_kernel_runs_this_vexa(self):
        home = tempfile.mkdtemp(dir=SCRATCH.name)
        cases = (  # the variables, the folder Jupyter looks in
            ({"HOME": home}, f"{home}/.local/share/jupyter"),
            ({"HOME": home, "XDG_DATA_HOME": f"{home}/xdg"}, f"{home}/xdg/jupyter"),
            ({"HOME": home, "XDG_DATA_HOME": "relative"}, f"{home}/.local/share/jupyter"),
            ({"HOME": home, "XDG_DATA_HOME": f"{home}/xdg", "JUPYTER_DATA_DIR": f"{home}/jd"},
             f"{home}/jd"),
        )
        for variables, data in cases:
            with self.subTest(variables=variables):
                environment = self.environment(**variables)
                run = self.install(environment)
                folder = os.path.join(data, "kernels", "vexa")
                self.assertEqual((run.returncode, run.stdout, run.stderr),
                                 (0, f"installed the Jupyter kernel vexa in {folder}\n", ""))
                self.assertEqual(self.jupyter_finds(environment), folder)
                with open(os.path.join(folder, "kernel.json")) as spec:
                    argv = json.load(spec)["argv"]
                self.assertEqual(argv[argv.index("--vexa") + 1], self.vexa)
        # The last one's kernel, started by jupyter_client from the user's folder, runs a cell.
        os.environ["JUPYTER_DATA_DIR"], saved = f"{home}/jd", os.environ["JUPYTER_DATA_DIR"]
        os.environ["JUPYTER_PATH"], build_path = "", os.environ["JUPYTER_PATH"]
        try:
            manager, client = start_new_kernel(kernel_name="vexa", cwd=home, startup_timeout=TIMEOUT)
            try:
                self.assertEqual(manager.kernel_spec.resource_dir, f"{home}/jd/kernels/vexa")
                reply, outputs = run_cell(client, "A=SINX")
                self.assertEqual(reply["status"], "ok")
                self.assertEqual(len(of_type(outputs, "display_data")), 1)
            finally:
                client.stop_channels()
                manager.shutdown_kernel(now=True)
        finally:
            os.environ["JUPYTER_DATA_DIR"], os.environ["JUPYTER_PATH"] = saved, build_path

    def test_a_second_install_replaces_the_files_and_not_what_a_link_there_points_to(self):
        data = tempfile.mkdtemp(dir=SCRATCH.name)
        folder = os.path.join(data, "kernels", "vexa")
        os.makedirs(folder)
        elsewhere = os.path.join(data, "not-a-kernel.json")
        with open(elsewhere, "w") as other:
            other.write("kept")
        os.symlink(elsewhere, os.path.join(folder, "kernel.json"))
        # The build tree's vexa, this time: its kernel is the build tree's.
        run = self.install(self.environment(JUPYTER_DATA_DIR=data), os.path.join(BUILD, "vexa"))
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertFalse(os.path.islink(os.path.join(folder, "kernel.json")))
        with open(elsewhere) as other:
            self.assertEqual(other.read(), "kept")
        for name in ("start_kernel.py", "kernel_app.py", "vexa_kernel.py"):
            with open(os.path.join(folder, name)) as installed, \
                    open(os.path.join(SOURCE, "jupyter", name)) as source:
                self.assertEqual(installed.read(), source.read(), name)
        self.assertEqual(sorted(os.listdir(folder)),  # no file left half-written beside them
                         ["kernel.json", "kernel_app.py", "start_kernel.py", "vexa_kernel.py"])

    def test_a_folder_it_cannot_name_or_make_is_refused_with_why(self):
        cases = (  # the variables, the message
            ({"JUPYTER_DATA_DIR": "relative", "HOME": "/tmp"},
             "JUPYTER_DATA_DIR is not an absolute path: relative"),
            ({}, "HOME is not set: no folder for the user's Jupyter kernels"),
            ({"JUPYTER_DATA_DIR": "/proc/none"},
             "cannot make /proc/none/kernels/vexa: No such file or directory"),
        )
        for variables, message in cases:
            with self.subTest(variables=variables):
                run = self.install(self.environment(**variables))
                self.assertEqual((run.returncode, run.stdout, run.stderr),
                                 (1, "", f"vexa: --install-kernel: {message}\n"))


class LabSheet(unittest.TestCase):
    def test_the_notebook_runs_and_renders(self):
        with open(os.path.join(SOURCE, "docs", "lab_sheet.ipynb")) as sheet:
            notebook = nbformat.read(sheet, as_version=4)
        folder = tempfile.mkdtemp(dir=SCRATCH.name)
        # As `jupyter nbconvert --execute` runs it: an error stops the sheet but in a cell
        # tagged raises-exception.
        nbclient.NotebookClient(notebook, timeout=TIMEOUT, kernel_name="vexa",
                                resources={"metadata": {"path": folder}}).execute()
        outputs = [cell.get("outputs", []) for cell in notebook.cells if cell.cell_type == "code"]
        images = sum("image/png" in o.get("data", {}) for cell in outputs for o in cell)
        errors = [o["evalue"] for cell in outputs for o in cell if o["output_type"] == "error"]
        written = [o["text"] for cell in outputs for o in cell if o.get("name") == "stdout"]
        self.assertEqual(images, len(outputs))  # each cell shows the screen, a failed one too
        self.assertEqual(errors, ["A=SIN: FUNCTION NOT FOUND"])
        self.assertEqual(written, ["wrote a.dat b.dat c.dat ia.dat ib.dat ic.dat\n"])
        html, _ = HTMLExporter().from_notebook_node(notebook)
        # Each cell's picture, drawn from its SVG (the template's own CSS holds a PNG of its own).
        self.assertEqual(html.count('class="jp-RenderedSVG'), len(outputs))


if __name__ == "__main__":
    outcome = unittest.main(argv=sys.argv[:1], exit=False).result
    SCRATCH.cleanup()
    sys.exit(0 if outcome.wasSuccessful() else 1)
