#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include "host/AppPaths.h"
#include "host/HeadlessRunner.h"
#include "host/RunStart.h"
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
    if (const auto ended = host::prepareRun(args, host::defaultDataDir(), options)) return *ended;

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
