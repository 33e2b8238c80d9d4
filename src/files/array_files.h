#pragma once
// SAVE and RESTORE: the six array parts in the text files a.dat, b.dat, c.dat, ia.dat, ib.dat,
// ic.dat of the current directory.

namespace vexa {

/// SAVE: writes the six files in order.
void save_arrays();

/// RESTORE: reads the six files in order.
void restore_arrays();

}  // namespace vexa
