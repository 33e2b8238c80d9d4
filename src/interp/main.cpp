// VEXA, the interactive signal-processing calculator. It reads no command line and keeps its
// settings in ASSIGN.SYS (written by CONFIG) and vexa.dat in the working directory.

#include <clocale>

#include "interp/main_loop.h"

int main() {
  // The locale decides whether the terminal can draw braille; numbers are always written and
  // read with a decimal point.
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  return vexa::run_vexa();
}
