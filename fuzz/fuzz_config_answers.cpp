// The answers CONFIG reads from standard input: any bytes. Each question is asked until a fitting
// answer comes or the input ends; a choice is always within its range.

#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "config/answers.h"
#include "config/config_error.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The questions go to standard output; libFuzzer reports on standard error.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;  // fmemopen refuses an empty buffer
  std::FILE* in = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
  if (in == nullptr) std::abort();
  vexa::config::AnswerReader answers(in);
  // The ranges CONFIG asks in, and the extremes of the reader.
  constexpr int kHighest[] = {2, 3, 1, INT_MAX};
  try {
    for (int round = 0;; ++round) {
      answers.ask_yes_no("?");
      const int highest = kHighest[round % 4];
      const int choice = answers.ask_choice("?", highest);
      if (choice < 1 || choice > highest) std::abort();
    }
  } catch (const vexa::config::InputEnded&) {
  }
  std::fclose(in);
  return 0;
}
