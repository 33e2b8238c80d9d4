#include "files/array_files.h"

#include "interp/errors.h"

namespace vexa {

void save_arrays() { fail_statement("ERROR WRITING DATA FILE"); }

void restore_arrays() { fail_statement("ERROR READING DATA FILE"); }

}  // namespace vexa
