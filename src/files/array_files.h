#pragma once
// SAVE and RESTORE: the six array parts in the text files a.dat, b.dat, c.dat, ia.dat, ib.dat,
// ic.dat of the current directory.

namespace vexa {

/// SAVE: writes the six files in order, each as a new version beside the old one, and replaces
/// the six old files only once all six are whole; "ERROR WRITING DATA FILE" stops at the first
/// that fails (or may not be replaced, named on standard error), keeping all six old files.
void save_arrays();

/// RESTORE: reads the six files in order, point by point; "ERROR READING DATA FILE" stops at the
/// first file that is missing or holds fewer than 256 numbers first.
void restore_arrays();

}  // namespace vexa
