// skyrotor_soak: plays the shipped scenes headless for hours of simulated time and fails on any
// logged warning or error, a crash or resident memory that keeps growing. scripts/soak runs it.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "SoakRun.h"
#include "host/AppPaths.h"

namespace {

// The defaults quoted here are only text. Apart from the scenes, the assets and the data folder,
// main sets none of them, so the text stays right only while the initial values in
// SoakRun::Options agree.
const char* usage =
    "usage: skyrotor_soak [options]\n"
    "  --scenes A,B,...     scenes to play in turn (default: every Assets/Scenes/*.json)\n"
    "  --hours H            simulated hours (default: 4)\n"
    "  --minutes M          simulated minutes instead\n"
    "  --seed N             seed of the player and the game (default: 1)\n"
    "  --warmup-minutes M   memory over the last M minutes is compared with memory over the\n"
    "                       M minutes after the first M (default: 60)\n"
    "  --growth P           allowed growth after the warm-up, percent (default: 1)\n"
    "  --no-memory-check    do not check memory (a sanitizer build's allocator grows)\n"
    "  --visit-minutes M    a scene is played from 3/8 of M to M minutes at a time (default: 8)\n"
    "  --progress-minutes M a line of progress every M simulated minutes (default: 30)\n"
    "  --draw               draw every frame with the headless renderer\n"
    "  --size WxH           the screen in pixels (default: 1920x1080)\n"
    "  --data-dir DIR       the game's data path (default: a fresh folder, removed when clean)\n"
    "  --assets DIR         the game's Assets folder (default: the one skyrotor uses)\n";

// The whole text has to be a number: "4h" returns false although 4 has already been written to
// `out`, so a caller must not use `out` after a false. std::from_chars takes no leading space or
// plus sign.
template <class T>
bool parseNumber(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Cuts at commas and drops empty names: "A,,B" gives A and B, and "," gives an empty list, which
// main refuses as a bad value.
std::vector<std::string> split(std::string_view text) {
    std::vector<std::string> parts;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        if (comma != 0) parts.emplace_back(text.substr(0, comma));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return parts;
}

int usageError(const std::string& message) {
    std::fprintf(stderr, "skyrotor_soak: %s\n%s", message.c_str(), usage);
    return 2;
}

// The change in percent, so 2000 to 2030 gives 1.5. A start of zero gives 0 instead of a division
// by zero.
double growth(long from, long to) {
    return from > 0 ? 100.0 * (double(to) / double(from) - 1.0) : 0.0;
}

void printFigures(const SoakRun::Options& options, const SoakRun::Figures& f) {
    // 1800 frames make a simulated minute, 30 a second for 60 seconds, so 432000 frames print as
    // 240 minutes. The time per frame is guarded because a run without a single frame has nothing
    // to divide by.
    std::printf("seed %llu, %.0f simulated minutes, %lld frames in %.1f s (%.1f us a frame)%s\n",
                (unsigned long long)options.seed, double(f.frames) / 1800.0, (long long)f.frames,
                f.wallSeconds, f.frames ? f.wallSeconds * 1e6 / double(f.frames) : 0.0,
                options.draw ? ", drawn" : "");
    std::printf(
        "resident: %ld KiB at the start, %ld KiB at minute %.0f, %ld KiB at the end, "
        "%ld KiB at most",
        f.rssStartKb, f.rssWarmKb, options.warmupMinutes, f.rssEndKb, f.rssPeakKb);
    if (f.rssWarmKb > 0)
        std::printf(" (end %+.2f%% of minute %.0f)\n", growth(f.rssWarmKb, f.rssEndKb),
                    options.warmupMinutes);
    else
        std::printf("\n");
    std::printf("trace %s\n", f.trace.c_str());
    for (const auto& [name, scene] : f.scenes)
        std::printf(
            "  %-10s %9lld frames, %7lld paused, %4d loads, %4d resets, %4d time overs, "
            "%4d goals\n",
            name.c_str(), (long long)scene.frames, (long long)scene.pausedFrames, scene.loads,
            scene.resets, scene.timeOvers, scene.goals);
    // With a warm-up of 60 the two windows are minutes 60 to 120 and the last 60 minutes. A scene
    // is compared only when it has a resident figure in both.
    if (options.checkMemory) {
        std::printf("memory while on (medians, minutes %.0f-%.0f -> the last %.0f), KiB:\n",
                    options.warmupMinutes, 2 * options.warmupMinutes, options.warmupMinutes);
        for (const auto& [name, scene] : f.scenes)
            if (scene.rssWarmKb > 0 && scene.rssLastKb > 0)
                std::printf(
                    "  %-10s resident %6ld -> %6ld (%+.2f%%), heap in use %6ld -> %6ld "
                    "(%+.2f%%)\n",
                    name.c_str(), scene.rssWarmKb, scene.rssLastKb,
                    growth(scene.rssWarmKb, scene.rssLastKb), scene.heapWarmKb, scene.heapLastKb,
                    growth(scene.heapWarmKb, scene.heapLastKb));
            else
                std::printf("  %-10s not on in both: not compared\n", name.c_str());
    }
    const SoakPlayer::Counts& c = f.input;
    std::printf(
        "input: %lld lifts, %lld drags, %lld taps, %lld tilts, %lld back presses, "
        "%lld focus losses, %lld retries\n",
        (long long)c.lifts, (long long)c.drags, (long long)c.taps, (long long)c.tilts,
        (long long)c.backs, (long long)c.focusLosses, (long long)c.retries);
    std::printf("quits: %d (each followed by a new start in the menu), captures: %d\n", f.quits,
                f.captures);
    if (!f.unshippedLoads.empty()) {
        std::printf("scenes asked for but not shipped (the game stays where it is):");
        for (const auto& [name, count] : f.unshippedLoads)
            std::printf(" %s x%d", name.c_str(), count);
        std::printf("\n");
    }
    for (const std::string& p : f.problems) std::printf("problem: %s\n", p.c_str());
    // problemCount can exceed the number of texts kept in `problems`: with 50 counted and 20 kept,
    // the last line speaks of 30 more.
    if (f.problemCount > int(f.problems.size()))
        std::printf("... and %d more problems\n", f.problemCount - int(f.problems.size()));
}

}  // namespace

// The heap in use is read from the C library's count, which takes freed blocks in its per-thread
// caches and fast bins for blocks in use: they come and go with what the last frames freed, by
// tens of KiB. The soak runs with both turned off, so that the count is what the game holds.
void runWithAnExactHeapCount(char** argv) {
#if defined(__GLIBC__)
    // glibc reads its tunables while a process starts, so setting them here takes effect only
    // through a new start. The same text also marks a process that has already been started again.
    constexpr const char* tunables = "glibc.malloc.tcache_count=0:glibc.malloc.mxfast=0";
    const char* now = std::getenv("GLIBC_TUNABLES");
    // This ends the second pass. Without it the program would replace itself for ever, as each new
    // start runs this function again.
    if (now && std::string_view(now) == tunables) return;
    if (setenv("GLIBC_TUNABLES", tunables, 1) != 0) return;
    // execv returns only when it fails, and the soak then goes on with the ordinary count.
    // Otherwise the program begins again with the same arguments under the same process id.
    execv("/proc/self/exe", argv);
    std::perror("skyrotor_soak: cannot start again with an exact heap count");
#else
    (void)argv;
#endif
}

int main(int argc, char** argv) {
    // Has to come before anything else is set up, because a successful restart discards all that
    // the process holds in memory.
    runWithAnExactHeapCount(argv);
    SoakRun::Options options;
    options.assets = host::findAssets(host::executablePath(argv[0]));
    // Decides both whether a fresh folder is made and whether the folder is removed at the end;
    // one given with --data-dir is never deleted here.
    bool ownDataDir = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag == "--help") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (flag == "--no-memory-check") {
            options.checkMemory = false;
            continue;
        }
        if (flag == "--draw") {
            options.draw = true;
            continue;
        }
        // A flag that takes no value has to be handled above this line; from here on the next
        // argument is consumed as the value.
        if (i + 1 >= argc) return usageError(std::string(flag) + " needs a value");
        const std::string_view value = argv[++i];
        double number = 0.0;
        bool ok = true;
        if (flag == "--scenes") {
            options.scenes = split(value);
            ok = !options.scenes.empty();
        } else if (flag == "--hours" || flag == "--minutes") {
            // The limit applies to the number as typed, before hours become minutes: --hours 4 is
            // stored as 240.
            ok = parseNumber(value, number) && number > 0.0 && number <= 1e5;
            options.minutes = flag == "--hours" ? number * 60.0 : number;
        } else if (flag == "--seed") {
            ok = parseNumber(value, options.seed);
        } else if (flag == "--warmup-minutes") {
            ok = parseNumber(value, options.warmupMinutes) && options.warmupMinutes > 0.0;
        } else if (flag == "--visit-minutes") {
            ok = parseNumber(value, options.visitMinutes) && options.visitMinutes > 0.0;
        } else if (flag == "--progress-minutes") {
            ok = parseNumber(value, options.progressMinutes) && options.progressMinutes >= 0.0;
        } else if (flag == "--growth") {
            ok = parseNumber(value, number) && number >= 0.0;
            options.allowedGrowth = number / 100.0;
        } else if (flag == "--size") {
            // "1280x720" is cut at the first x into 1280 and 720. A second x stays in the height
            // part, which parseNumber then refuses.
            const std::size_t x = value.find('x');
            ok = x != std::string_view::npos && parseNumber(value.substr(0, x), options.width) &&
                 parseNumber(value.substr(x + 1), options.height) && options.width > 0 &&
                 options.height > 0 && options.width <= 16384 && options.height <= 16384;
        } else if (flag == "--assets") {
            options.assets = std::string(value);
        } else if (flag == "--data-dir") {
            options.dataDir = std::string(value);
            ownDataDir = false;
        } else {
            return usageError("unknown option " + std::string(flag));
        }
        if (!ok)
            return usageError("bad value for " + std::string(flag) + ": " + std::string(value));
    }
    const std::vector<std::string> shipped = SoakRun::shippedScenes(options.assets);
    if (options.scenes.empty()) options.scenes = shipped;
    // The soak asks only for shipped scenes, so that a load of one that is missing is the game's.
    for (const std::string& name : options.scenes)
        if (std::find(shipped.begin(), shipped.end(), name) == shipped.end())
            return usageError("no scene " + name + " in " + (options.assets / "Scenes").string());
    // Made only once the options have passed, so a usage error leaves no folder behind.
    if (ownDataDir) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "skyrotor-soak-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so it needs a writable string, and
        // afterwards `pattern` is the real path.
        if (!mkdtemp(pattern.data())) {
            std::perror("skyrotor_soak: cannot make a data folder");
            return 1;
        }
        options.dataDir = pattern;
    }
    // Standard output is usually fully buffered when it goes to a file or a pipe; without the
    // flush the progress lines would arrive late.
    options.progress = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };

    SoakRun soak(options);
    const int status = soak.run();
    printFigures(options, soak.figures());
    // A failed run keeps its folder so that the log can be read. The error_code overload reports a
    // failed removal without throwing, and the status stays 0.
    if (status == 0 && ownDataDir) {
        std::error_code ec;
        std::filesystem::remove_all(options.dataDir, ec);
    } else {
        std::printf("the game's data and log.txt: %s\n", options.dataDir.c_str());
    }
    std::printf("%s\n", status == 0 ? "soak passed" : "soak FAILED");
    return status;
}
