#pragma once
// The signals a write can raise, made into failures the writer sees. SIGXFSZ (a file grown past
// the size limit) is ignored, so that the write fails with EFBIG and the writer reports it as
// any failed write, removing its temporary. SIGPIPE is ignored, so that a write to a standard
// output or error that nothing reads any more fails with EPIPE; the keyboard then reports the
// end of the input, and the program ends with kClosedOutputStatus after giving the unread keys
// back, as a shell expects of a program whose reader went away.

namespace platform {

/// The status of a run whose standard output or error was closed: as if SIGPIPE had ended it.
inline constexpr int kClosedOutputStatus = 141;

/// Ignores SIGPIPE and SIGXFSZ for the run (main, once at start).
void ignore_write_signals();

/// Notes that a write to fd failed with EPIPE: the run ends when fd is standard output or error.
void note_broken_pipe(int fd);

/// Whether standard output or error has been found closed: a write to it failed with EPIPE
/// (through write_all, or the C library's stream, whose pipe then has no reader).
bool standard_output_closed();

}  // namespace platform
