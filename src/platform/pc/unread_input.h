#pragma once
// Keys read from a regular file are taken a block at a time, so the file's offset runs ahead of
// the keys delivered. Whatever ends the program (EXIT, QUIT, the end of the input, a fatal error,
// Ctrl-C, a signal) puts the offset back to the first byte not delivered, so that what reads the
// same file next (a shell script's following commands) starts where VEXA stopped.

#include <sys/types.h>

namespace platform {

/// Notes that the file on fd is to be given back at offset; the first call for a file also
/// installs handlers that give it back before SIGTERM, SIGHUP, SIGINT or SIGQUIT end the program
/// (only for those whose action is still the default).
void note_unread_input(int fd, off_t offset);

/// Sets the noted file's offset back to the first byte not delivered; safe in a signal handler.
void give_back_unread_input() noexcept;

/// Gives the noted file back, forgets it and puts back the handlers there were before.
void end_unread_input() noexcept;

}  // namespace platform
