#pragma once

#include <string>

#include "host/RunOptions.h"

namespace host {

// The files a run keeps under its data path: the saved games' store with its two companions
// ("-wal" and "-shm") and the log with its previous copy. An output flag (--export-save,
// --report, --screenshot, --record) that names one of them would replace it with its own
// output, so it is refused. Files are told apart by identity (device and inode, through
// symbolic links), and a path that does not exist yet by the folder it would be made in and its
// name, so no spelling of the path slips through. Empty when every output is elsewhere; else
// why not, naming the flag and the path.
std::string protectedOutput(const RunOptions& options);

}  // namespace host
