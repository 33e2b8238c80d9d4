// VEXA in the browser: before this runs, the page (web/page.js) has loaded the working
// directory from the browser's store (web/files.js), put vexa.dat in place read-only, written
// the ASSIGN.SYS of its settings into the configuration folder (web/settings.js), and set
// GSX_TRACE if it wants the trace, in the program's environment (XDG_CONFIG_HOME names that
// folder). A file SAVE, PRINT or PLOT writes is in the store before the statement goes on
// (platform/web/stored_file_calls.h). The keys come from the page's screen back end
// (platform/web/).

#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <clocale>

#include "display/message_line.h"
#include "interp/main_loop.h"
#include "platform/file_calls.h"
#include "platform/settings.h"
#include "platform/web/spoken_text.h"
#include "platform/web/stored_file_calls.h"
#include "platform/web/transcript_lines.h"

namespace {

// With ASYNCIFY the status main returns is lost once it has waited for a key: the page is told
// it through its own callback.
EM_JS(void, vexa_web_ended, (int status), { Module.vexaEnded(status); });
// Each error and notice of the message line goes to the page's transcript, beside the line the
// line editor took last (platform/web/transcript_lines.h).
void report_to_page(const char* message) {
  platform::note_report(message);
}

// The message line is drawn as ever, and its text is read out too (platform/web/spoken_text.h).
vexa::MessageLineDrawer screen_drawer = nullptr;

void draw_and_speak(const char* line, int length) {
  screen_drawer(line, length);
  platform::speak_message(
      {line, static_cast<std::size_t>(std::min(length, vexa::kMessageColumns))});
}

}  // namespace

int main() {
  // The runtime starts with a umask of 0777, which would give SAVE's files no permissions at
  // all: RESTORE could not read them back.
  ::umask(022);
  std::setlocale(LC_ALL, "C");
  platform::set_settings(platform::settings_from_environment());
  // Files written into the working directory are kept in the browser's store as they are written.
  const platform::FileCallsOverride stored(platform::kStoredFileCalls);
  vexa::replace_message_reporter(report_to_page);
  screen_drawer = vexa::replace_message_line_drawer(draw_and_speak);
  const int status = vexa::run_vexa(vexa::RunMode{false, false});
  // What the last statements left for the transcript and the live region goes before the end.
  platform::hand_over_lines();
  platform::hand_over_spoken();
  vexa_web_ended(status);
  return status;
}
