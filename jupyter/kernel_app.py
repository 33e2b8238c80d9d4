"""A light application for a kernel on ipykernel's Kernel base: it reads the connection file,
binds the five channels, starts the heartbeat, IOPub and control threads as IPKernelApp does,
and runs the kernel's loop.

IPKernelApp brings in what a kernel of another language never uses: IPython's InteractiveShell,
its terminal and completer (jedi, prompt_toolkit), the debugger, the display hooks. The Kernel
base itself needs few modules, but the packages it comes from import most of that in their
__init__: importing this module first leaves those __init__ files to the first use of a name
they define, and so a kernel starts in a fraction of the time.
"""

import importlib
import importlib.util
import json
import logging
import os
import signal
import sys

# Packages whose __init__ imports much more than the Kernel base needs of them.
DEFERRED = ("IPython", "ipykernel", "jupyter_client")


def defer_init(name):
    """Registers package `name` so that its submodules import without running its __init__,
    which then runs at the first use of a name that is neither a submodule nor its version's."""
    if name in sys.modules:
        return
    spec = importlib.util.find_spec(name)
    if spec is None or spec.submodule_search_locations is None:
        return  # not there, or not a package: the ordinary import says so where it is needed
    package = importlib.util.module_from_spec(spec)

    def rest_of(attribute):
        # The names of _version are those the packages' __init__ takes from it; a submodule is
        # what the package would give once imported.
        for module in (f"{name}._version", f"{name}.{attribute}"):
            if importlib.util.find_spec(module) is not None:
                found = importlib.import_module(module)
                if module == f"{name}.{attribute}":
                    return found
                if hasattr(found, attribute):
                    return getattr(found, attribute)
        del package.__getattr__
        spec.loader.exec_module(package)
        return getattr(package, attribute)

    package.__getattr__ = rest_of
    sys.modules[name] = package


for _name in DEFERRED:
    defer_init(_name)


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


def launch(kernel_class, connection_file):
    """Runs one kernel of kernel_class on the channels of connection_file until it is shut
    down."""
    import zmq
    from ipykernel.control import ControlThread
    from ipykernel.heartbeat import Heartbeat
    from ipykernel.iostream import IOPubThread
    from ipykernel.parentpoller import ParentPollerUnix
    from jupyter_client.session import Session
    from tornado import ioloop
    from zmq.eventloop.zmqstream import ZMQStream

    connection = read_connection(connection_file)
    ports = connection["ports"]
    log = logging.getLogger(kernel_class.__name__)
    log.addHandler(logging.StreamHandler())
    log.setLevel(logging.WARNING)

    context = zmq.Context()
    sockets = {}
    for channel, kind in (("shell", zmq.ROUTER), ("stdin", zmq.ROUTER),
                          ("control", zmq.ROUTER), ("iopub", zmq.PUB)):
        sockets[channel] = context.socket(kind)
        sockets[channel].linger = 1000
        if kind == zmq.ROUTER and hasattr(zmq, "ROUTER_HANDOVER"):
            sockets[channel].router_handover = 1  # a client that reconnects is taken back
        sockets[channel].bind(address(connection, ports[channel]))

    # The heartbeat has a context of its own: it answers while the kernel holds the GIL.
    heartbeat = Heartbeat(zmq.Context(), (connection["transport"], connection["ip"], ports["hb"]))
    heartbeat.start()
    iopub_thread = IOPubThread(sockets["iopub"])
    iopub_thread.start()
    control_thread = ControlThread(daemon=True)
    control_stream = ZMQStream(sockets["control"], control_thread.io_loop)
    control_thread.start()
    if int(os.environ.get("JPY_PARENT_PID") or 0) > 1:
        ParentPollerUnix().start()  # the kernel ends with the program that started it

    # An interrupt between cells is ignored; a cell's own handler decides what one does there.
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    session = Session(key=connection["key"], signature_scheme=connection["signature_scheme"],
                      username="kernel")
    kernel = kernel_class.instance(session=session, shell_stream=ZMQStream(sockets["shell"]),
                                   control_stream=control_stream, control_thread=control_thread,
                                   iopub_thread=iopub_thread,
                                   iopub_socket=iopub_thread.background_socket,
                                   stdin_socket=sockets["stdin"], log=log)
    kernel.record_ports({channel + "_port": port for channel, port in ports.items()})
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
    heartbeat.context.term()
    for socket in sockets.values():
        if not socket.closed:
            socket.close()
    context.term()


def main(kernel_class, argv):
    """Launches kernel_class from a kernelspec's argv: `-f CONNECTION_FILE`. Returns the exit
    status."""
    if len(argv) != 2 or argv[0] != "-f":
        print("usage: -f CONNECTION_FILE", file=sys.stderr)
        return 2
    try:
        launch(kernel_class, argv[1])
    except StartError as fault:
        print(fault, file=sys.stderr)
        return 1
    return 0
