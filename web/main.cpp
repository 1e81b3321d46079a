#include <emscripten.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "host/HeadlessRunner.h"
#include "host/RunStart.h"
#include "web/WebRunner.h"

// The page calls main with the command line its address asks for (index.html): the same flags
// as natively. The assets are packed at /Assets, and the page mounts the browser's own storage
// at /data before it calls main.
namespace {
web::WebRunner* running = nullptr;
}

// With the page's `step` parameter the browser does not run frames by itself: the page (a test
// driving real touch events) runs `count` frames at a time. The number of frames run is given
// back; fewer than asked once the run has ended.
extern "C" EMSCRIPTEN_KEEPALIVE int skyrotor_step(int count) {
    int run = 0;
    while (running && run < count && running->frame()) ++run;
    return run;
}

int main(int argc, char** argv) {
    // Emscripten's file system starts with a umask that takes every permission away, so the
    // saved games' files (made private, then given what the umask allows) would come back
    // from the browser's storage unreadable.
    ::umask(022);
    std::vector<std::string> args(argv + 1, argv + argc);
    bool stepped = false;
    if (!args.empty() && args.front() == "--stepped-by-page") {
        stepped = true;
        args.erase(args.begin());
    }
    host::RunOptions options;
    if (const auto ended = host::prepareRun(args, "/data", options)) return *ended;
    const std::filesystem::path assets = "/Assets";
    if (options.headless) return host::HeadlessRunner(options, assets).run();

    // The runner lives as long as the page: main returns, the browser calls its frames.
    static web::WebRunner runner(options, assets);
    if (int status = runner.start(); status != 0) return status;
    running = &runner;
    if (stepped) return 0;
    emscripten_set_main_loop_arg(
        [](void* arg) {
            if (!static_cast<web::WebRunner*>(arg)->frame()) emscripten_cancel_main_loop();
        },
        &runner, 0, false);
    return 0;
}
