#pragma once
// The file calls of the browser edition. The working directory is a folder in memory that the
// page keeps in the browser's store (web/files.js); a file is written there only once the store
// holds it too. A replacement file (SAVE's arrays) is stored when it is renamed into place, and
// a new file (a hard copy) when it is closed. When the browser refuses it (its storage is full,
// the store's transaction aborted), the call fails with ENOSPC and the folder is left as it was,
// so that the program reports the failed write as it does any other.

#include "platform/file_calls.h"

namespace platform {

/// The system's calls, with the working directory's new and replaced files stored by the page.
extern const FileCalls kStoredFileCalls;

}  // namespace platform
