#include "SoakRun.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sstream>

#include "Clear.h"
#include "StartLine.h"
#include "host/GameSession.h"
#include "host/RunOptions.h"
#include "host/StateHash.h"
#include "platform/app/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/services/Advertising.h"

namespace {

// Minutes are game time at 30 frames a second, 1800 frames each, however fast the run goes by the
// clock.
constexpr std::int64_t framesPerMinute = 60 * 30;
constexpr std::size_t problemsKept = 20;

std::int64_t framesOf(double minutes) {
    return std::int64_t(std::llround(minutes * double(framesPerMinute)));
}

// Takes a copy because nth_element reorders it. An even count gives the upper of the two middle
// values, so 10, 20, 30, 40 gives 30; no values give 0, which judgeMemory() takes as nothing to
// judge.
long median(std::vector<long> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2),
                     values.end());
    return values[values.size() / 2];
}

// A capture of the scene on (the menu) into the data path, made the way the game's capture
// button makes one: the image and font libraries, which a headless run opens at its first capture
// only, are then in from the first minute. False when it could not be made; a scene without a
// camera has nothing to capture.
bool captureOnce(platform::Engine& engine) {
    platform::Renderer* renderer = engine.service<platform::Renderer>();
    platform::Camera* camera = platform::Camera::findMain(*engine.scene());
    if (!camera) return true;
    if (!renderer) return false;
    constexpr int width = 64, height = 36;
    std::unique_ptr<platform::RenderTarget> target = renderer->createRenderTarget(width, height);
    if (!target) return false;
    camera->setTarget(target.get());
    renderer->setActiveTarget(target.get());
    renderer->renderCamera(*camera);
    std::vector<std::uint8_t> pixels;
    std::string error;
    const bool written =
        renderer->readPixels(0, 0, width, height, platform::PixelFormat::Rgb24, pixels) &&
        platform::writePng(engine.dataPath() / "soak-first-capture.png", width, height, pixels,
                           error);
    camera->setTarget(nullptr);
    renderer->setActiveTarget(nullptr);
    return written;
}

bool adCardShown(platform::Engine& engine) {
    const platform::Advertising* ads = engine.service<platform::Advertising>();
    if (!ads) return false;
    const platform::AdScreen screen = ads->screen();
    return screen.cardShown || screen.inspectorShown;
}

}  // namespace

// The current stage's run, read after every frame; a scene load adds it to the scene's figures.
struct SoakRun::Stage {
    platform::Ref<StartLine> startLine;
    platform::Ref<Clear> goal;
    SceneFigures* figures = nullptr;
    int resets = 0;
    int timeOvers = 0;
    bool cleared = false;

    // Closing first books the old stage's counts under its own scene, before `figures` points to
    // the new one. On the first call there is nothing to book.
    void watch(platform::Scene& scene, SceneFigures& into) {
        close();
        startLine = scene.findComponent<StartLine>();
        goal = scene.findComponent<Clear>();
        figures = &into;
    }
    // The start line keeps running totals, so they are copied here and added only once, in
    // close(): readings of 1, 1 and 2 add 2. A goal is counted when the flag turns true, not for
    // every frame it stays so.
    void read() {
        if (startLine) {
            resets = startLine->resets();
            timeOvers = startLine->timeOvers();
        }
        const bool nowCleared = goal && goal->GameClear;
        if (nowCleared && !cleared && figures) ++figures->goals;
        cleared = nowCleared;
    }
    void close() {
        if (figures) {
            figures->resets += resets;
            figures->timeOvers += timeOvers;
        }
        // Zeroed so that a second close() adds nothing.
        resets = timeOvers = 0;
        cleared = false;
    }
};

SoakRun::SoakRun(Options options) : options_(std::move(options)) {}

// Asks glibc to give freed memory back to the system first, so that the figure shows less of what
// the allocator merely keeps.
long SoakRun::settledResidentKb() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    return residentKb();
}

// Reads the number after "VmRSS:"; stol skips the blanks before it and stops at the unit. Where
// the file or the line is absent the result is 0.
long SoakRun::residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

long SoakRun::heapInUseKb() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33)
    const struct mallinfo2 info = mallinfo2();
    // Blocks in use plus those mapped on their own, in bytes, brought down to KiB. The 0 returned
    // without mallinfo2 keeps the heap from being judged.
    return long((info.uordblks + info.hblkhd) / 1024);
#else
    return 0;
#endif
}

std::vector<std::string> SoakRun::shippedScenes(const std::filesystem::path& assets) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(assets / "Scenes", ec))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Texts stop after the first 20 so that a fault repeated every frame does not fill memory; the
// count goes on and decides the result.
void SoakRun::problem(std::string text) {
    if (figures_.problems.size() < problemsKept) figures_.problems.push_back(std::move(text));
    ++figures_.problemCount;
}

// Gives the scene's name when the error says its file is missing and the assets indeed lack it,
// otherwise an empty string. An error about a scene that does exist therefore stays a problem.
std::string SoakRun::unshippedScene(const std::string& error) const {
    const std::string folder = "Scenes/", missing = ".json: no such scene file";
    const std::size_t end = error.find(missing);
    const std::size_t start = error.rfind(folder, end);
    if (end == std::string::npos || start == std::string::npos) return {};
    // For "Scenes/Foo.json: no such scene file" start is 0 and end is 10, so 3 characters from
    // position 7 give "Foo".
    const std::string name = error.substr(start + folder.size(), end - start - folder.size());
    std::error_code ec;
    if (name.empty() || name.find('/') != std::string::npos ||
        std::filesystem::exists(options_.assets / "Scenes" / (name + ".json"), ec))
        return {};
    return name;
}

void SoakRun::judgeMemory(const std::vector<Sample>& samples, std::int64_t window) {
    // The first window warms up: each scene's first visit, the first goal's save and the first
    // capture make what is then kept and reused for the rest of the run. The window after it is
    // what the end is held to.
    if (window <= 0 || samples.empty() || samples.back().minute < 3 * window) return;
    const std::int64_t lastFrom = samples.back().minute - window;
    for (auto& [name, scene] : figures_.scenes) {
        // A scene the game's own buttons reach on the way (the menu from a stage's pause menu)
        // is judged in the runs that play it: here its memory depends on the way it was
        // reached (from the stage, whose reading the loader keeps, or from a new start).
        if (std::find(options_.scenes.begin(), options_.scenes.end(), name) ==
            options_.scenes.end())
            continue;
        std::vector<long> rssWarm, rssLast, heapWarm, heapLast;
        for (const Sample& s : samples) {
            if (s.scene != &scene) continue;
            if (s.minute > window && s.minute <= 2 * window) {
                rssWarm.push_back(s.rssKb);
                heapWarm.push_back(s.heapKb);
            }
            if (s.minute > lastFrom) {
                rssLast.push_back(s.rssKb);
                heapLast.push_back(s.heapKb);
            }
        }
        scene.rssWarmKb = median(rssWarm);
        scene.rssLastKb = median(rssLast);
        scene.heapWarmKb = median(heapWarm);
        scene.heapLastKb = median(heapLast);
        const std::string& sceneName = name;  // clang 14 does not capture structured bindings
        auto judge = [&](const char* what, long warm, long last) {
            if (warm > 0 && last > 0 &&
                double(last) > double(warm) * (1.0 + options_.allowedGrowth))
                problem(sceneName + ": " + what + " grew from " + std::to_string(warm) +
                        " KiB in the hour after the warm-up to " + std::to_string(last) +
                        " KiB at the end (medians)");
        };
        judge("resident memory", scene.rssWarmKb, scene.rssLastKb);
        judge("the heap in use", scene.heapWarmKb, scene.heapLastKb);
    }
}

int SoakRun::run() {
    if (options_.scenes.empty()) {
        problem("no scene to play");
        return 1;
    }
    // The session's options outlive every session: a player who taps EXIT starts the game
    // again, on the same data path, in the scene the game opens in.
    // A session starts in the menu, as the game does, and the player goes from it to the first
    // scene of the run: what the menu leaves held is then held from the first minute, not from
    // its first visit hours in (the pause menu's quit), which would look like growth.
    std::error_code ec;
    const bool fromTheMenu =
        options_.scenes.front() != "Menu" &&
        std::filesystem::is_regular_file(options_.assets / "Scenes" / "Menu.json", ec);
    const std::vector<std::string> shipped = shippedScenes(options_.assets);
    host::RunOptions runOptions;
    runOptions.scene = fromTheMenu ? "Menu" : options_.scenes.front();
    runOptions.headless = true;
    runOptions.seed = options_.seed;
    runOptions.dataDir = options_.dataDir;
    host::GameSession::Backends backends;
    backends.width = options_.width;
    backends.height = options_.height;
    std::unique_ptr<host::GameSession> session;
    Stage stage;
    auto loaded = [this, &stage](platform::Scene& scene) {
        SceneFigures& figures = figures_.scenes[scene.name()];
        ++figures.loads;
        stage.watch(scene, figures);
    };
    auto startSession = [&]() -> bool {
        stage.close();
        session.reset();
        session = std::make_unique<host::GameSession>(runOptions, options_.assets);
        if (session->prepare() != 0 || session->start(backends) != 0) {
            problem("the game did not start in " + runOptions.scene);
            return false;
        }
        platform::Engine& engine = session->engine();
        platform::Log& log = engine.log();
        if (log.warningCount() + log.errorCount() > 0)
            problem("start-up in " + runOptions.scene + " logged " +
                    std::to_string(log.warningCount()) + " warnings and " +
                    std::to_string(log.errorCount()) + " errors (see log.txt)");
        // The lines still go to log.txt; the run reports the bad ones itself, and the capture
        // is emptied after every frame so that it does not grow.
        log.setEchoToStderr(false);
        log.startCapture();
        // The loader keeps every template it read, a set as large as Assets/Templates: each
        // shipped scene is loaded once first, so that what a scene's first visit would add
        // hours in is held from the start and not taken for growth.
        std::string error;
        for (const std::string& name : shipped)
            if (name != runOptions.scene && !engine.loadSceneNow(name, error))
                problem("the first load of " + name + " failed: " + error);
        if (engine.scene()->name() != runOptions.scene &&
            !engine.loadSceneNow(runOptions.scene, error))
            problem("the first load of " + runOptions.scene + " failed: " + error);
        if (options_.draw) session->drawEveryFrame();
        loaded(*engine.scene());
        engine.onSceneLoaded(nullptr, loaded);
        return true;
    };
    if (!startSession()) return 1;
    if (!options_.draw && !captureOnce(session->engine()))
        problem("the first capture, at the start, could not be made");

    SoakPlayer player(options_.seed, options_.width, options_.height);
    // The visits have their own numbers, so that changing the player's habits keeps the tour.
    platform::Random visits(options_.seed ^ 0x5eed5eedULL);
    std::size_t visiting = fromTheMenu ? options_.scenes.size() - 1 : 0;
    const int longestVisit = int(std::max<std::int64_t>(1, framesOf(options_.visitMinutes)));
    auto visit = [&] { return visits.rangeInt(std::max(1, longestVisit * 3 / 8), longestVisit); };
    std::int64_t nextVisit = fromTheMenu ? 1 : 1 + visit();

    const std::int64_t total = framesOf(options_.minutes);
    const std::int64_t warmEnd = framesOf(options_.warmupMinutes);
    const std::int64_t progressEvery = framesOf(options_.progressMinutes);
    const auto wallStart = std::chrono::steady_clock::now();
    auto wall = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    };
    host::StateHash trace;
    std::vector<Sample> samples;
    // Made whole before the first sample, so that the soak's own notes are not counted as the
    // game's heap.
    samples.reserve(std::size_t(total / framesPerMinute) + 1);
    figures_.rssStartKb = figures_.rssPeakKb = settledResidentKb();
    std::int64_t lastAdFrame = -framesPerMinute;
    for (std::int64_t frame = 1; frame <= total; ++frame) {
        platform::Engine& engine = session->engine();
        platform::Log& log = engine.log();
        // Scenes change the way the game's own buttons change them: never while paused, nor
        // while an ad's card covers them or in the second after it, when the game's own action
        // after the ad (the stage's reset, the next stage, the menu) is still to come.
        if (adCardShown(engine)) lastAdFrame = frame;
        if (frame >= nextVisit && engine.time().timeScale() != 0.0f &&
            frame > lastAdFrame + framesPerMinute / 60) {
            nextVisit = frame + visit();
            visiting = (visiting + 1) % options_.scenes.size();
            engine.loadScene(options_.scenes[visiting]);
        }
        player.play(engine, frame);
        engine.frame(frameSeconds);
        figures_.frames = frame;

        const std::string& scene = engine.scene()->name();
        SceneFigures& here = figures_.scenes[scene];
        ++here.frames;
        stage.read();
        if (engine.time().timeScale() == 0.0f) ++here.pausedFrames;
        if (!log.captured().empty()) {
            for (const platform::LogLine& line : log.captured()) {
                if (line.level == platform::LogLevel::Info) {
                    if (line.text.rfind("Screenshot captured", 0) == 0) ++figures_.captures;
                    continue;
                }
                if (line.level == platform::LogLevel::Error)
                    if (std::string name = unshippedScene(line.text); !name.empty()) {
                        ++figures_.unshippedLoads[name];
                        continue;
                    }
                problem(scene + " frame " + std::to_string(frame) + ": [" +
                        platform::Log::levelName(line.level) + "] " + line.text);
            }
            log.startCapture();
        }
        if (frame % framesPerMinute == 0) {
            trace.addInt(std::int64_t(host::StateHash::ofScene(*engine.scene()).value()));
            const long rss = settledResidentKb();
            if (rss > figures_.rssPeakKb) figures_.rssPeakKb = rss;
            if (frame == warmEnd) figures_.rssWarmKb = rss;
            samples.push_back({frame / framesPerMinute, &here, rss, heapInUseKb()});
        }
        if (progressEvery > 0 && frame % progressEvery == 0 && options_.progress) {
            std::ostringstream line;
            line << "minute " << frame / framesPerMinute << ": frame " << frame << ", " << scene
                 << ", " << residentKb() << " KiB resident, " << heapInUseKb()
                 << " KiB of heap in use, " << figures_.problemCount << " problems, " << wall()
                 << " s";
            options_.progress(line.str());
        }
        if (engine.quitRequested()) {
            ++figures_.quits;
            const int status = session->finish(frame);
            if (status != 0)
                problem(scene + " frame " + std::to_string(frame) +
                        ": the game could not finish after its quit (status " +
                        std::to_string(status) + ")");
            runOptions.scene = "Menu";
            player.restart();
            if (!startSession()) break;
        }
    }
    stage.close();
    figures_.trace = trace.hex();
    figures_.wallSeconds = wall();
    figures_.rssEndKb = settledResidentKb();
    figures_.input = player.counts();
    if (options_.checkMemory) judgeMemory(samples, warmEnd / framesPerMinute);
    return figures_.problemCount == 0 ? 0 : 1;
}
