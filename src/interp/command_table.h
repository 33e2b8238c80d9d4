#pragma once
// The commands and command words of the language: one row each gives the keyword, its token
// code and what running it does. The keyword table takes its command rows from here and the
// dispatcher runs the same rows, so a command cannot exist without its handler.

#include <array>
#include <cstddef>
#include <string_view>

#include "interp/token_codes.h"
#include "interp/workspace.h"

namespace vexa {

/// What a command does, given the statement and the command's position in it (the words after
/// it are its arguments). It may end the statement or the program itself; when it returns, the
/// statement ends.
using CommandHandler = void (*)(const TokenList& list, int pos);

/// FILE: the data file viewer.
void run_file(const TokenList& list, int pos);
/// SAVE: A, B and C with their imaginary parts to a.dat .. ic.dat.
void run_save(const TokenList& list, int pos);
/// PRINT: the screen to the printer workstation.
void run_print(const TokenList& list, int pos);
/// RESTORE: the six files back into A, B and C, then plots all three.
void run_restore(const TokenList& list, int pos);
/// HELP: the help pages.
void run_help(const TokenList& list, int pos);
/// PLOT: the screen to the plotter workstation.
void run_plot(const TokenList& list, int pos);
/// EXIT and QUIT: closes the workstation and ends the program with status 0.
void run_exit(const TokenList& list, int pos);
/// FAST ON or OFF: the integer convolution.
void set_fast(const TokenList& list, int pos);
/// COMPLEX ON or OFF.
void set_complex(const TokenList& list, int pos);
/// SUPPRESS ON or OFF: the flattening of nearly constant arrays.
void set_suppress(const TokenList& list, int pos);
/// DEBUG, and ON or OFF without a mode before them: nothing.
void do_nothing(const TokenList& list, int pos);

/// One command or command word. Rows are made only by command_row, which takes the handler: a
/// row without its handler does not compile.
class Command {
 public:
  std::string_view text;
  TokenCode code;
  CommandHandler handler;

  /// A command and what it does.
  friend constexpr Command command_row(std::string_view text, TokenCode c, CommandHandler h) {
    return {text, c, h};
  }

 private:
  constexpr Command(std::string_view t, TokenCode c, CommandHandler h)
      : text(t), code(c), handler(h) {}
};

constexpr Command command_row(std::string_view text, TokenCode c, CommandHandler h);

/// The commands and command words. EXIT and QUIT share a code.
inline constexpr auto kCommands = std::to_array<Command>({
    command_row("FILE", 400, run_file),
    command_row("SAVE", 401, run_save),
    command_row("PRINT", 402, run_print),
    command_row("RESTORE", 403, run_restore),
    command_row("HELP", 404, run_help),
    command_row("FAST", 406, set_fast),
    command_row("COMPLEX", 408, set_complex),
    command_row("DEBUG", 410, do_nothing),
    command_row("ON", code::kOn, do_nothing),
    command_row("PLOT", 414, run_plot),
    command_row("OFF", code::kOff, do_nothing),
    command_row("SUPPRESS", 418, set_suppress),
    command_row("EXIT", code::kExit, run_exit),
    command_row("QUIT", code::kExit, run_exit),
});

/// The row of a command code, or nullptr when no command has that code.
constexpr const Command* find_command(TokenCode c) {
  for (const Command& row : kCommands) {
    if (row.code == c) return &row;
  }
  return nullptr;
}

/// Whether every row has a text and a code in the command range that no other row has, but for
/// EXIT and QUIT, which share theirs. (That each row has its handler is command_row's work.)
template <std::size_t N>
constexpr bool command_rows_sound(const std::array<Command, N>& rows) {
  for (std::size_t i = 0; i < N; ++i) {
    if (rows[i].text.empty() || !is_command(rows[i].code)) return false;
    for (std::size_t j = i + 1; j < N; ++j) {
      if (rows[j].text == rows[i].text) return false;
      if (rows[j].code == rows[i].code && rows[i].code != code::kExit) return false;
    }
  }
  return true;
}
static_assert(command_rows_sound(kCommands), "every command has one code and its handler");

}  // namespace vexa
