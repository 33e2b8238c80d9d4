#pragma once
// What VEXA asks the terminal as the terminal back end starts: its primary device attributes
// (whether it shows sixel images: attribute 4), the largest image it shows (XTSMGRAPHICS,
// CSI ? 2 ; 1 ; 0 S, three numbers as xterm wants them: it shows nothing of an image larger than
// its limit, 1000 x 1000 pixels unless set otherwise) and, where the window-size report has no
// pixels, its character cell in pixels (CSI 16 t). All are followed by a cursor-position report,
// which every terminal answers: the report is the fence that ends the wait, and a terminal that
// answers neither question still sends it. The cursor is put at the top left first, so that
// the fence is the report of row 1, column 1, which no key sends (Shift-F3 is CSI 1 ; 2 R).
// Any other byte that arrives meanwhile was typed, and is handed back as a key.

#include <chrono>
#include <string>
#include <string_view>

namespace platform {

/// How long the terminal is waited for: a terminal over a slow ssh link answers within it.
inline constexpr std::chrono::milliseconds kTerminalAnswerWait{1000};

/// What the terminal answered, and the bytes typed meanwhile.
struct TerminalAnswers {
  bool fenced = false;  ///< the cursor-position report came: nothing more is to come
  bool sixel = false;   ///< its device attributes include 4
  int cell_width = 0;   ///< its character cell in pixels (CSI 16 t), 0 where not said
  int cell_height = 0;
  int max_image_width = 0;  ///< the largest image it shows, in pixels, 0 where not said
  int max_image_height = 0;
  std::string typed;  ///< every other byte, in order
};

/// The bytes that ask: the device attributes, the largest image, the cell size where ask_cell,
/// then the fence.
std::string terminal_question(bool ask_cell);

/// Reads the answers out of bytes (all that came so far): the answers found, and every byte that
/// is none of them as typed. A partial answer at the end counts as typed unless more may come
/// (more_may_come), when it is left out, to be read again with the bytes that follow it.
TerminalAnswers parse_terminal_answers(std::string_view bytes, bool more_may_come);

/// Asks the terminal on out_fd and reads its answers from in_fd, for at most wait.
TerminalAnswers ask_terminal(int in_fd, int out_fd, bool ask_cell,
                             std::chrono::milliseconds wait = kTerminalAnswerWait);

}  // namespace platform
