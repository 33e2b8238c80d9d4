#pragma once
// The ways a statement or the program ends. Each only throws; the main loop catches statement
// ends and `main` catches the others, so every resource is released by unwinding.

#include <cstdint>

namespace vexa {

/// A statement ends early: message to show (nullptr for none) and whether to beep first.
struct StatementAbort {
  const char* message;
  bool beep;
  const char* script_text = nullptr;  ///< what a script reads in the message's place; nullptr: it
};

/// The program ends with a fatal error; `main` prints "\aERROR " and the message.
struct FatalError {
  const char* message;
};

/// The program ends with this exit status, after writing console_text (nullptr for none).
struct ProgramEnd {
  int status;
  const char* console_text = nullptr;
};

/// Exit status after Ctrl-C.
inline constexpr int kInterruptStatus = 130;

/// Abandons the statement with a beep and the message.
[[noreturn]] inline void fail_statement(const char* message) {
  throw StatementAbort{message, true};
}

/// Abandons the statement showing the message without a beep ("EMPTY string"); a script reads
/// script_text in its place when one is given.
[[noreturn]] inline void notice_statement(const char* message, const char* script_text = nullptr) {
  throw StatementAbort{message, false, script_text};
}

/// Ends the statement quietly: a command has run.
[[noreturn]] inline void end_statement() {
  throw StatementAbort{nullptr, false};
}

/// Ends the program with a fatal error.
[[noreturn]] inline void fatal_error(const char* message) {
  throw FatalError{message};
}

/// Ends the program with a status and an optional console text.
[[noreturn]] inline void end_program(int status, const char* console_text = nullptr) {
  throw ProgramEnd{status, console_text};
}

/// How a checked mathematical function reports an error (the System V convention).
struct MathErrorRecord {
  std::int16_t type;  ///< 1 domain, 2 singularity, 3 overflow, 4 underflow, 5 total, 6 partial loss
  const char* name;   ///< the function
  double arg1;
  double arg2;
  double retval;  ///< what the function would return
};

/// Messages of the math-error types 1 to 6.
inline constexpr const char* kMathErrorMessages[6] = {"ARGUMENT DOMAIN ERROR",
                                                      "ARGUMENT SINGULARITY ERROR",
                                                      "OVERFLOW ERROR",
                                                      "UNDERFLOW ERROR",
                                                      "TOTAL LOSS OF SIGNIFICANCE ERROR",
                                                      "PARTIAL LOSS OF SIGNIFICANCE ERROR"};

/// Types 1 to 6 abandon the statement with their message; any other type is returned unchanged.
inline int math_error_hook(const MathErrorRecord& record) {
  if (record.type >= 1 && record.type <= 6) fail_statement(kMathErrorMessages[record.type - 1]);
  return record.type;
}

}  // namespace vexa
