#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/RunOptions.h"

namespace host {

// What every front end (the desktop program, the page) does before a run: reads the flags and
// SKYROTOR_FAIL, answers --help and --version, settles the data path (`fallbackDataDir` when
// none is given), refuses an output that is a file the game keeps, and carries out --export-save
// and --import-save. The exit status when the process ends here (messages written); nothing when
// the run goes on with `options`.
std::optional<int> prepareRun(const std::vector<std::string>& args,
                              const std::filesystem::path& fallbackDataDir, RunOptions& options);

}  // namespace host
