#pragma once
// The machine interface, vexa --serve: one VEXA kept running headless for another program (a
// notebook kernel). It writes a first object that names the interface's version, then reads
// standard input a line at a time: a statement line runs as a script's line does, and when its
// statement ends one JSON object on one line on standard output says what it did
// (interp/serve_json.h); a request line (interp/serve_request.h) is answered with one object
// when it is read. The end of input, EXIT and QUIT end the run.

#include "interp/main_loop.h"

namespace vexa {

/// Runs the interface with mode (a script's, first use allowed) until the run ends; returns the
/// exit status.
int serve(RunMode mode);

}  // namespace vexa
