#pragma once

#include "host/RunOptions.h"

namespace host {

// --export-save: writes the stored save record of options.dataDir as its JSON text to
// options.exportSave, atomically. --import-save: reads options.importSave, checks it with the
// save record's reader and the ranges the game keeps its settings in, and stores it as the saved
// game in one commit. Neither opens a window or loads a scene. Each gives the exit status (0 done,
// 1 failed, with the reason on standard error); a failed import changes nothing.
int exportSave(const RunOptions& options);
int importSave(const RunOptions& options);

}  // namespace host
