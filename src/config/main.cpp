// CONFIG (vexa-config, vexa-config-demo): configures an installation of VEXA in a
// question-and-answer dialogue and writes assign.sys and (full edition) runvexa.bat in the
// current directory. --help and --version only describe it.

#include <optional>

#include "config/command_line.h"
#include "config/config_error.h"
#include "config/console.h"
#include "config/dialogue.h"

int main(int argc, char* argv[]) {
  using namespace vexa::config;
  if (std::optional<int> ended = read_command_line(argc, argv)) {
    flush_console();
    return *ended;
  }
  Dialogue dialogue;
  int status = 1;
  try {
    status = dialogue.run_config();
  } catch (const ConfigFailure& failure) {
    status = report_failure(failure);
  } catch (const InputEnded&) {
    status = dialogue.end_at_input_end();
  }
  flush_console();
  return status;
}
