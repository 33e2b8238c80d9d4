#pragma once
// The curses library (ncurses with wide characters and its terminfo library), loaded when the
// terminal back end first starts, so that a headless or window run maps neither: the loader's
// work for two libraries was a good part of every start. The terminal back end makes its curses
// calls through the table below.

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <string>

namespace platform {

/// The curses calls and variables the terminal back end uses, as found in the loaded library.
struct CursesLibrary {
  decltype(&::newterm) newterm;              ///< starts curses on a terminal
  decltype(&::set_term) set_term;            ///< makes a screen the current one
  decltype(&::endwin) endwin;                ///< gives the terminal back
  decltype(&::delscreen) delscreen;          ///< frees a screen
  decltype(&::raw) raw;                      ///< keys unprocessed, Ctrl-C included
  decltype(&::noecho) noecho;                ///< keys not echoed
  decltype(&::nonl) nonl;                    ///< Enter not translated
  decltype(&::keypad) keypad;                ///< function and cursor keys decoded
  decltype(&::meta) meta;                    ///< eight-bit keys
  decltype(&::intrflush) intrflush;          ///< no flush on an interrupt
  decltype(&::leaveok) leaveok;              ///< the cursor left where drawing ends
  decltype(&::set_escdelay) set_escdelay;    ///< how long Esc waits for the rest of a sequence
  decltype(&::curs_set) curs_set;            ///< the cursor shown or hidden
  decltype(&::tigetstr) tigetstr;            ///< a string capability of the terminal type
  decltype(&::beep) beep;                    ///< the bell
  decltype(&::werase) werase;                ///< blanks a window
  decltype(&::wrefresh) wrefresh;            ///< puts a window's changes on the terminal
  decltype(&::wmove) wmove;                  ///< moves a window's cursor
  decltype(&::waddch) waddch;                ///< writes a character
  decltype(&::clearok) clearok;              ///< the next refresh clears and repaints all
  decltype(&::tiparm) tiparm;                ///< a capability with its parameters put in
  decltype(&::resizeterm) resizeterm;        ///< takes the terminal's new size
  decltype(&::def_prog_mode) def_prog_mode;  ///< saves the terminal's mode as the program's
  WINDOW** standard_screen;                  ///< stdscr
  WINDOW** current_screen;                   ///< curscr: what curses takes the terminal to show
  int* columns;                              ///< COLS
  int* lines;                                ///< LINES
};

/// The library's file name: ABI 6 of ncurses with wide characters.
inline constexpr char kCursesLibraryFile[] = "libncursesw.so.6";

/// The library, loaded on the first call and kept for the run; nullptr when it cannot be
/// loaded (curses_library_error() says why, and every later call gives the same).
const CursesLibrary* curses_library();

/// Why curses_library() gave nullptr: the loader's message ("" when it loaded).
const std::string& curses_library_error();

}  // namespace platform
