#pragma once
// A fresh Workspace for each test, with vexa.dat of the build tree open.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "interp/errors.h"
#include "interp/evaluator.h"
#include "interp/tokenizer.h"
#include "interp/workspace.h"
#include "signal/operand_loader.h"
#include "support/run_program.h"

namespace vexa::test {

/// How a statement ended: normally, or with an abort's message (empty for none) and beep.
struct Outcome {
  bool aborted = false;
  std::string message;
  bool beep = false;
};

class InterpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    workspace = Workspace{};
    workspace.token_list[0] = 4;
    workspace.program_data_file.reset(std::fopen(build_path("vexa.dat").c_str(), "rb"));
    load_waveform_tables();
  }
  void TearDown() override { workspace = Workspace{}; }

  /// Tokenizes and runs a statement as the main loop does, without reading or plotting.
  static Outcome run(const std::string& line) {
    workspace.constant_table.in_use.fill(0);
    workspace.array_stack.in_use.fill(0);
    std::snprintf(workspace.statement_buffer, sizeof workspace.statement_buffer, "%s",
                  line.c_str());
    try {
      tokenize_line(workspace.statement_buffer, workspace.token_list);
      run_statement(workspace.token_list);
    } catch (const StatementAbort& abort) {
      return {true, abort.message != nullptr ? abort.message : "", abort.beep};
    }
    return {};
  }

  /// The TokenList up to and including its terminating 0.
  static std::vector<int> tokens() {
    std::vector<int> codes;
    for (TokenCode c : workspace.token_list) {
      codes.push_back(c);
      if (c == 0) break;
    }
    return codes;
  }

  /// Fills the real parts of an array with f(i) and the imaginary parts with g(i).
  template <typename F, typename G>
  static void fill(SignalArray& array, F f, G g) {
    for (int i = 0; i < kPoints; ++i) {
      array.re[i] = f(i);
      array.im[i] = g(i);
    }
  }
};

}  // namespace vexa::test
