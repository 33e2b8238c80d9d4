#pragma once
// The files a statement wrote in the working directory (SAVE's six, a hard copy's page and its
// companion), noted where each is put in place, so that a caller that reports a statement's
// outcome can name them. Nothing is noted for the trace or the snapshot, which are the run's,
// and nothing at all until a caller asks for the files: a run that never does keeps no list.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Notes that the file name was written and put in place, once take_written_files() has been
/// called in the run.
void note_written_file(std::string_view name);

/// The files noted since the last call, in the order written; the list is emptied, and files
/// are noted from now on.
std::vector<std::string> take_written_files();

}  // namespace platform
