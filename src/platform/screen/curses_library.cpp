#include "platform/screen/curses_library.h"

#include <dlfcn.h>

namespace platform {
namespace {

struct LoadedCurses {
  CursesLibrary library{};
  bool loaded = false;
  std::string error;
};

// Finds name in the library into entry; false, with the loader's message, when it is missing.
template <typename T>
bool find(void* handle, const char* name, T& entry, std::string& error) {
  entry = reinterpret_cast<T>(dlsym(handle, name));
  if (entry == nullptr) error = dlerror();
  return entry != nullptr;
}

LoadedCurses load() {
  LoadedCurses curses;
  // The library stays loaded for the run: the screen it starts lives until the program ends.
  void* handle = dlopen(kCursesLibraryFile, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    curses.error = dlerror();
    return curses;
  }
  CursesLibrary& c = curses.library;
  std::string& e = curses.error;
  curses.loaded =
      find(handle, "newterm", c.newterm, e) && find(handle, "set_term", c.set_term, e) &&
      find(handle, "endwin", c.endwin, e) && find(handle, "delscreen", c.delscreen, e) &&
      find(handle, "raw", c.raw, e) && find(handle, "noecho", c.noecho, e) &&
      find(handle, "nonl", c.nonl, e) && find(handle, "keypad", c.keypad, e) &&
      find(handle, "meta", c.meta, e) && find(handle, "intrflush", c.intrflush, e) &&
      find(handle, "leaveok", c.leaveok, e) && find(handle, "set_escdelay", c.set_escdelay, e) &&
      find(handle, "curs_set", c.curs_set, e) && find(handle, "tigetstr", c.tigetstr, e) &&
      find(handle, "beep", c.beep, e) && find(handle, "werase", c.werase, e) &&
      find(handle, "wrefresh", c.wrefresh, e) && find(handle, "wmove", c.wmove, e) &&
      find(handle, "waddch", c.waddch, e) && find(handle, "clearok", c.clearok, e) &&
      find(handle, "tiparm", c.tiparm, e) && find(handle, "resizeterm", c.resizeterm, e) &&
      find(handle, "def_prog_mode", c.def_prog_mode, e) &&
      find(handle, "stdscr", c.standard_screen, e) && find(handle, "curscr", c.current_screen, e) &&
      find(handle, "COLS", c.columns, e) && find(handle, "LINES", c.lines, e);
  return curses;
}

const LoadedCurses& loaded_curses() {
  static const LoadedCurses loaded = load();
  return loaded;
}

}  // namespace

const CursesLibrary* curses_library() {
  return loaded_curses().loaded ? &loaded_curses().library : nullptr;
}

const std::string& curses_library_error() {
  return loaded_curses().error;
}

}  // namespace platform
