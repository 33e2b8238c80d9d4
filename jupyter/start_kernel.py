"""Starts the VEXA kernel: `start_kernel.py [--vexa PATH] -f CONNECTION_FILE`, the kernelspec's
command. The channels are listening before the kernel's modules import (see kernel_app)."""

import sys

import kernel_app


def vexa_kernel_class(program):
    def load():
        import vexa_kernel

        vexa_kernel.PROGRAM = program
        return vexa_kernel.VexaKernel

    return load


if __name__ == "__main__":
    arguments = sys.argv[1:]
    program = None
    if arguments[:1] == ["--vexa"] and len(arguments) > 1:
        program = arguments[1]
        del arguments[:2]
    sys.exit(kernel_app.main(arguments, vexa_kernel_class(program)))
