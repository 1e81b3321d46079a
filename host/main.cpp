#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "host/AppPaths.h"
#include "host/CommandLine.h"
#include "host/HeadlessRunner.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;

void onInterrupt(int) {
    interrupted = 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    host::RunOptions options;
    std::string error;
    if (!host::parseCommandLine(args, options, error)) {
        std::fprintf(stderr, "skyrotor: %s\n%s", error.c_str(), host::usageText().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(host::usageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", host::versionText().c_str());
        return 0;
    }
    if (!options.headless) {
        std::fputs("skyrotor: the window backend is not built yet; run with --headless\n", stderr);
        return 1;
    }
    if (options.dataDir.empty()) options.dataDir = host::defaultDataDir();
    if (options.dataDir.empty()) {
        std::fputs("skyrotor: no home directory to keep data in; give --data-dir\n", stderr);
        return 1;
    }

    // An interrupted run stops after its frame and still writes its report.
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    host::HeadlessRunner runner(options, host::findAssets(host::executablePath(argv[0])));
    return runner.run([] { return interrupted != 0; });
}
