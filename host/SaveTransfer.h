#pragma once

#include "host/RunOptions.h"

namespace host {

// --export-save: writes the stored save record of options.dataDir to options.exportSave,
// atomically, as the game would play it: a stored text the game's load repairs (a value out of
// range, an array of the wrong length) is exported repaired, each repair said on standard error.
// --import-save: reads options.importSave and stores it as the saved game in one commit, only if
// the game's load would find nothing to repair in it. Neither opens a window or loads a scene. Each
// gives the exit status (0 done, 1 failed, with the reason on standard error); a failed import
// changes nothing.
int exportSave(const RunOptions& options);
int importSave(const RunOptions& options);

}  // namespace host
