#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/AppPaths.h"
#include "host/CommandLine.h"
#include "host/HeadlessRunner.h"
#include "host/ProtectedFiles.h"
#include "host/SaveTransfer.h"
#include "host/StartupLog.h"
#include "host/WindowRunner.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;
volatile std::sig_atomic_t running = 0;

// Until the first frame has run there is nothing to finish: a signal then ends the process at
// once, whatever start-up is waiting on. Only async-signal-safe calls here.
void onInterrupt(int signal) {
    if (!running) {
        constexpr char message[] = "skyrotor: interrupted while starting\n";
        (void)!::write(STDERR_FILENO, message, sizeof message - 1);
        ::_exit(128 + signal);
    }
    interrupted = 1;
}

}  // namespace

int main(int argc, char** argv) {
    host::StartupLog startup(host::StartupLog::Clock::now());
    // Installed before SDL starts, which then leaves these two signals to us.
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    std::vector<std::string> args(argv + 1, argv + argc);
    host::RunOptions options;
    std::string error;
    if (!host::parseCommandLine(args, options, error)) {
        std::fprintf(stderr, "skyrotor: %s\n%s", error.c_str(), host::usageText().c_str());
        return 2;
    }
    if (!host::readFailureEnvironment(std::getenv("SKYROTOR_FAIL"), options, error)) {
        std::fprintf(stderr, "skyrotor: %s\n", error.c_str());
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
    if (options.dataDir.empty()) options.dataDir = host::defaultDataDir();
    if (options.dataDir.empty()) {
        std::fputs("skyrotor: no per-user folder to keep data in; give --data-dir\n", stderr);
        return 1;
    }
    if (const std::string refused = host::protectedOutput(options); !refused.empty()) {
        std::fprintf(stderr, "skyrotor: %s\n", refused.c_str());
        return 2;
    }
    if (!options.exportSave.empty()) return host::exportSave(options);
    if (!options.importSave.empty()) return host::importSave(options);

    // Once running, an interrupted run stops after its frame and still writes its screenshot
    // and report. The runners ask after each frame.
    auto stop = [] {
        running = 1;
        return interrupted != 0;
    };
    const std::filesystem::path assets = host::findAssets(host::executablePath(argv[0]));
    if (options.headless) return host::HeadlessRunner(options, assets).run(stop);
    return host::WindowRunner(options, assets, &startup).run(stop);
}
