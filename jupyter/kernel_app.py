"""A light application for a kernel on ipykernel's Kernel base: it reads the connection file,
binds the five channels, starts the heartbeat, IOPub and control threads as IPKernelApp does,
and runs the kernel's loop.

IPKernelApp brings in what a kernel of another language never uses: IPython's InteractiveShell,
its terminal and completer (jedi, prompt_toolkit), the debugger, the display hooks. The Kernel
base itself needs few modules, but the packages it comes from import most of that in their
__init__: importing this module first leaves those __init__ files out of the kernel's start
(see DeferredInits), and so a kernel starts in a fraction of the time.
"""

import importlib
import importlib.abc
import importlib.util
import json
import logging
import os
import signal
import sys


class Imported(importlib.abc.Loader):
    """Gives a module that is already there, as it is: the one its package's __init__ has just
    imported while an import of it was being found."""

    def __init__(self, module):
        self.module = module
        self.found_as = module.__spec__

    def create_module(self, spec):
        return self.module

    def exec_module(self, module):
        module.__spec__ = self.found_as  # put back how the package's own import found it


class DeferredInits(importlib.abc.MetaPathFinder):
    """Packages whose __init__ has not run. While the kernel starts, their submodules import
    without it. Once it has started, the first import of any other of their submodules, or the
    first use of a name that only the __init__ defines, runs it first: from then on they import
    as they always do, in the order their own __init__ gives."""

    def __init__(self, names):
        self.packages = {}
        self.starting = True
        for name in names:
            self.defer(name)
        sys.meta_path.insert(0, self)

    def defer(self, name):
        if name in sys.modules:
            return
        spec = importlib.util.find_spec(name)
        if spec is None or spec.submodule_search_locations is None:
            return  # not there, or not a package: the ordinary import says so where it is needed
        package = importlib.util.module_from_spec(spec)
        package.__getattr__ = lambda attribute: self.name_in(name, attribute)
        self.packages[name] = package
        sys.modules[name] = package

    def name_in(self, name, attribute):
        if self.starting:
            # The names these packages' __init__ takes from their _version, and their
            # submodules, are there without it.
            if importlib.util.find_spec(f"{name}._version") is not None:
                version = importlib.import_module(f"{name}._version")
                if hasattr(version, attribute):
                    return getattr(version, attribute)
            if importlib.util.find_spec(f"{name}.{attribute}") is not None:
                return importlib.import_module(f"{name}.{attribute}")
        self.complete(name)
        return getattr(sys.modules[name], attribute)

    def complete(self, name):
        """Runs the package's __init__ if it has not run."""
        package = self.packages.pop(name, None)
        if package is not None:
            del package.__getattr__
            package.__spec__.loader.exec_module(package)

    def started(self):
        self.starting = False

    def find_spec(self, fullname, path, target=None):
        top = fullname.partition(".")[0]
        if self.starting or top not in self.packages:
            return None
        self.complete(top)
        if fullname in sys.modules:
            return importlib.util.spec_from_loader(fullname, Imported(sys.modules[fullname]))
        return None  # the ordinary finders find it


# Packages whose __init__ imports much more than the Kernel base needs of them.
DEFERRED = DeferredInits(("IPython", "ipykernel", "jupyter_client"))


class StartError(Exception):
    """A connection file the kernel cannot start from."""


def read_connection(path):
    """The connection file's ports, address, transport and key."""
    try:
        with open(path) as text:
            info = json.load(text)
        ports = {channel: int(info[channel + "_port"])
                 for channel in ("shell", "iopub", "stdin", "control", "hb")}
        connection = {"ports": ports, "ip": str(info["ip"]), "transport": str(info["transport"]),
                      "key": str(info.get("key", "")).encode(),
                      "signature_scheme": str(info.get("signature_scheme", "hmac-sha256"))}
    except (OSError, ValueError, KeyError, TypeError) as fault:
        raise StartError(f"connection file {path}: {fault}") from fault
    if connection["transport"] not in ("tcp", "ipc"):
        raise StartError(f"connection file {path}: transport {connection['transport']}")
    if any(port <= 0 or port > 65535 for port in ports.values()):
        raise StartError(f"connection file {path}: a port out of range")
    return connection


def address(connection, port):
    if connection["transport"] == "tcp":
        return f"tcp://{connection['ip']}:{port}"
    return f"ipc://{connection['ip']}-{port}"


class Channels:
    """The kernel's sockets and heartbeat, bound before anything else is imported. The client
    connects as soon as it has started the kernel, too early for any kernel, and tries again 0.1
    to 0.2 s later: a kernel listening by then has its first request waiting in its socket while
    its modules import, even on a slow machine."""

    def __init__(self, connection_file):
        import zmq
        from ipykernel.heartbeat import Heartbeat

        connection = read_connection(connection_file)
        self.ports = connection["ports"]
        self.context = zmq.Context()
        self.sockets = {}
        for channel, kind in (("shell", zmq.ROUTER), ("stdin", zmq.ROUTER),
                              ("control", zmq.ROUTER), ("iopub", zmq.XPUB)):
            socket = self.sockets[channel] = self.context.socket(kind)
            socket.linger = 1000
            if kind == zmq.ROUTER and hasattr(zmq, "ROUTER_HANDOVER"):
                socket.router_handover = 1  # a client that reconnects is taken back
            if kind == zmq.XPUB:
                # Every client's subscription comes through, to be greeted (welcoming_iopub).
                socket.setsockopt(zmq.XPUB_VERBOSE, 1)
            where = address(connection, self.ports[channel])
            try:
                socket.bind(where)
            except zmq.ZMQError as fault:
                self.close()
                raise StartError(f"{channel} channel {where}: {fault}") from fault
        self.key = connection["key"]
        self.signature_scheme = connection["signature_scheme"]
        # The heartbeat has a context of its own: it answers while the kernel holds the GIL.
        self.heartbeat = Heartbeat(zmq.Context(), (connection["transport"], connection["ip"],
                                                   self.ports["hb"]))
        self.heartbeat.start()

    def close(self):
        if hasattr(self, "heartbeat"):
            self.heartbeat.context.term()
        for socket in self.sockets.values():
            if not socket.closed:
                socket.close()
        self.context.term()


def welcoming_iopub(session, socket):
    """ipykernel's IOPubThread on the XPUB socket, greeting each client that subscribes with an
    iopub_welcome message. A client that waits for an IOPub message after its first kernel_info
    reply, to know that it hears the kernel, then has one even when its subscription came after
    the kernel's status messages of that reply: else it would ask again a fifth of a second
    later."""
    import zmq
    from ipykernel.iostream import IOPubThread
    from tornado.ioloop import IOLoop

    class WelcomingIOPub(IOPubThread):
        def __init__(self, socket):
            super().__init__(socket)
            self.signals = socket.getsockopt(zmq.FD)
            self.io_loop.add_handler(self.signals, self.greet, IOLoop.READ)

        def stop(self):
            # The loop closes what it watches when it ends, and this descriptor is the socket's.
            self.io_loop.add_callback(self.io_loop.remove_handler, self.signals)
            super().stop()

        def _really_send(self, *args, **kwargs):
            super()._really_send(*args, **kwargs)
            # A send can take in a subscription without the socket's descriptor waking the loop.
            self.greet()

        def greet(self, *_):
            while not self.closed and self.socket.getsockopt(zmq.EVENTS) & zmq.POLLIN:
                frame = self.socket.recv(zmq.NOBLOCK)
                if frame[:1] == b"\x01":  # a subscription, not its end
                    session.send(self.socket, "iopub_welcome",
                                 {"subscription": frame[1:].decode("utf-8", "replace")})

    return WelcomingIOPub(socket)


def run(kernel_class, channels):
    """Runs one kernel of kernel_class on channels until it is shut down."""
    from ipykernel.control import ControlThread
    from ipykernel.parentpoller import ParentPollerUnix
    from jupyter_client.session import Session
    from tornado import ioloop
    from zmq.eventloop.zmqstream import ZMQStream

    DEFERRED.started()  # what the kernel needs is there: anything more imports in full
    log = logging.getLogger(kernel_class.__name__)
    log.addHandler(logging.StreamHandler())
    log.setLevel(logging.WARNING)
    sockets = channels.sockets
    session = Session(key=channels.key, signature_scheme=channels.signature_scheme,
                      username="kernel")
    iopub_thread = welcoming_iopub(session, sockets["iopub"])
    iopub_thread.start()
    control_thread = ControlThread(daemon=True)
    control_stream = ZMQStream(sockets["control"], control_thread.io_loop)
    control_thread.start()
    if int(os.environ.get("JPY_PARENT_PID") or 0) > 1:
        ParentPollerUnix().start()  # the kernel ends with the program that started it

    kernel = kernel_class.instance(session=session, shell_stream=ZMQStream(sockets["shell"]),
                                   control_stream=control_stream, control_thread=control_thread,
                                   iopub_thread=iopub_thread,
                                   iopub_socket=iopub_thread.background_socket,
                                   stdin_socket=sockets["stdin"], log=log)
    kernel.record_ports({channel + "_port": port for channel, port in channels.ports.items()})
    kernel.start()
    try:
        ioloop.IOLoop.current().start()
    except KeyboardInterrupt:
        pass
    # What the kernel said last (its shutdown reply on IOPub) is sent before the sockets close.
    iopub_thread.stop()
    iopub_thread.close()
    control_thread.stop()
    control_thread.join()
    channels.close()


def main(argv, kernel_class):
    """Launches a kernel from a kernelspec's argv, `-f CONNECTION_FILE`: its channels first,
    then the class that kernel_class() imports. Returns the exit status."""
    # An interrupt while the kernel starts or between cells is ignored; a cell's own handler
    # decides what one does there.
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    if len(argv) != 2 or argv[0] != "-f":
        print("usage: -f CONNECTION_FILE", file=sys.stderr)
        return 2
    try:
        channels = Channels(argv[1])
    except StartError as fault:
        print(fault, file=sys.stderr)
        return 1
    run(kernel_class(), channels)
    return 0
