#pragma once
// CONFIG's question-and-answer dialogue, from the title banner to the files it writes.

#include "config/answers.h"

namespace vexa::config {

/// One run of the dialogue over the answers of standard input.
class Dialogue {
 public:
  Dialogue() : answers_(stdin) {}

  /// Runs the whole dialogue and returns the exit status: 0 floppy installation (or the demo
  /// finished), 2 hard-disk installation, 1 not enough hardware or an adapter not listed.
  /// Throws ConfigFailure and InputEnded.
  int run_config();

  /// Ends the run after standard input has ended before a valid answer; returns the status 1.
  int end_at_input_end();

 private:
  int finish_full(int adapter);
  int finish_demo(int adapter);

  AnswerReader answers_;
  bool assign_sys_written_ = false;
};

}  // namespace vexa::config
