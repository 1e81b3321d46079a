/*
 * Turns raw arguments into settled options through a chain of checks, each of which can end the
 * process by returning a status: 2 for a bad flag, environment value or output, 1 when no data
 * path can be found, 0 for help or version. The save transfers come last, so they act only on
 * options that passed every check.
 */
#include "host/RunStart.h"

#include <cstdio>
#include <cstdlib>

#include "host/CommandLine.h"
#include "host/ProtectedFiles.h"
#include "host/SaveTransfer.h"

namespace host {

std::optional<int> prepareRun(const std::vector<std::string>& args,
                              const std::filesystem::path& fallbackDataDir, RunOptions& options) {
    std::string error;
    if (!parseCommandLine(args, options, error)) {
        std::fprintf(stderr, "skyrotor: %s\n%s", error.c_str(), usageText().c_str());
        return 2;
    }
    // getenv gives null when the variable is unset, and that null is passed straight on.
    if (!readFailureEnvironment(std::getenv("SKYROTOR_FAIL"), options, error)) {
        std::fprintf(stderr, "skyrotor: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", versionText().c_str());
        return 0;
    }
    if (options.dataDir.empty()) options.dataDir = fallbackDataDir;
    if (options.dataDir.empty()) {
        std::fputs("skyrotor: no per-user folder to keep data in; give --data-dir\n", stderr);
        return 1;
    }
    if (const std::string refused = protectedOutput(options); !refused.empty()) {
        std::fprintf(stderr, "skyrotor: %s\n", refused.c_str());
        return 2;
    }
    // Export is tested first, so with both paths set the import would not run.
    if (!options.exportSave.empty()) return exportSave(options);
    if (!options.importSave.empty()) return importSave(options);
    return std::nullopt;
}

}  // namespace host
