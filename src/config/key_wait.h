#pragma once
// The full edition's "press any key": one key from the console, without echo.

namespace vexa::config {

/// Waits for one key. On a terminal the key is read without echo and the terminal's interrupt key
/// still ends CONFIG (status 130, terminal restored); otherwise one byte of standard input is
/// consumed. The end of input is no key and is let pass.
void wait_for_key();

}  // namespace vexa::config
