#include "files/file_viewer.h"

#include "interp/errors.h"

namespace vexa {

void file_command() { fail_statement("ERROR READING DATA FILE"); }

}  // namespace vexa
