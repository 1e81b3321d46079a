/*
 * Carries one run of the game from its options to its exit status. prepare() readies the data
 * folder and reads the input script, then start() builds the engine, services, window, renderer
 * and sound and loads the first scene; it needs the folder that prepare() made. Frames are not
 * drawn until drawEveryFrame() puts the real presenter in place. During the run the caller passes
 * frame numbers to beginFrame() and feedInput(), and finish() writes the screenshot, report and
 * recording. The objects refer to one another, so the destructor takes them down in a fixed order.
 */
#include "host/GameSession.h"

#include <cstdio>
#include <string>
#include <system_error>

#include "host/GameComponents.h"
#include "host/GameControls.h"
#include "host/PersistentOwners.h"
#include "host/ReportSections.h"
#include "host/RunReport.h"
#include "host/StartupLog.h"
#include "platform/app/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/InQuotes.h"
#include "platform/render/PngFile.h"

namespace host {

namespace {

// Returns 1 so that a caller can print the message and give the failing status in one statement.
// It writes to stderr and not to the log, which is not open yet during prepare().
int fail(const std::string& message) {
    std::fprintf(stderr, "skyrotor: %s\n", message.c_str());
    return 1;
}

}  // namespace

// Only stores its arguments; work that can fail waits for prepare() and start(). `startup` may be
// null, which turns the start-up timings off.
GameSession::GameSession(const RunOptions& options, std::filesystem::path assets,
                         StartupLog* startup)
    : options_(options), assets_(std::move(assets)), startup_(startup) {}

// The engine is first made to let go of the recorder, presenter and renderer, because it outlives
// the presenter and renderer here. Then users go before what they use: the presenter before its
// overlays and the capturing renderer, that one before the real renderer, and the renderer before
// the window. The window's callbacks refer to the engine, so it goes before the engine. The
// services and the audio device stay attached to the engine and go after it. `engine_` is null
// when start() was never reached.
GameSession::~GameSession() {
    if (engine_) {
        engine_->input().setRecorder(nullptr);
        engine_->setPresenter(nullptr);
        engine_->attachService<platform::Renderer>(nullptr);
    }
    undrawn_.reset();
    presenter_.reset();
    adOverlay_.reset();
    notice_.reset();
    capturing_.reset();
    renderer_.reset();
    window_.reset();
    engine_.reset();
    services_.reset();
    audio_.reset();
}

int GameSession::prepare() {
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
    // A folder that already exists is no error. The second test covers a call that reports no
    // error and yet leaves no folder, in which case there is no system message to add.
    if (ec || !std::filesystem::is_directory(options_.dataDir))
        return fail("cannot create the data directory " + options_.dataDir.string() +
                    (ec ? ": " + ec.message() : std::string()));
    // Before the log is rotated: a second game would move the first one's log away too.
    std::string error;
    lock_ = platform::DataPathLock::take(options_.dataDir, error);
    if (!lock_) return fail(error);

    // The script is checked before anything runs, so a typo costs no scene load.
    if (!options_.inputFile.empty()) {
        script_ = platform::InputScript::load(options_.inputFile, error);
        if (!script_) return fail(error);
    }
    if (startup_) startup_->mark("data path ready");
    return 0;
}

// Returns 0 when the first scene is loaded and 1 on failure. After a failure the parts already
// built stay in their members for the destructor to take down.
int GameSession::start(const Backends& backends) {
    engine_ = std::make_unique<platform::Engine>(platform::Engine::Paths{assets_, options_.dataDir},
                                                 options_.seed);
    platform::Log& log = engine_->log();
    // A data path that cannot take the log cannot take saves either.
    if (!log.openFile(options_.dataDir / "log.txt")) return 1;  // logged
    platform::LocalServicesSettings services;
    services.dataPath = options_.dataDir;
    services.latencySeconds = backends.serviceLatencySeconds;
    services.failures = options_.failures;
    // The advertisements use the run's own seed, so the one --seed in a replay command covers them
    // as well as the game.
    services.adSeed = options_.seed;
    services_ = std::make_unique<platform::LocalServices>(services);
    services_->attach(*engine_);
    if (options_.failures.any())
        log.info("the local services fail on purpose: " + options_.failures.names());

    if (backends.renderer == platform::RendererKind::Window) {
        platform::Window::Settings settings;
        settings.width = backends.width;
        settings.height = backends.height;
        settings.controls = gameControls(options_.dataDir);
        platform::Engine& engine = *engine_;
        window_ = platform::openWindow(settings, engine.input(),
                                       {[&engine] { engine.quit(); },
                                        [this](bool inForeground) { focusChanged(inForeground); }},
                                       log);
    }
    // The window pointer is null for any renderer kind other than Window, as only that branch
    // above opens one.
    renderer_ = platform::createRenderer(backends.renderer, backends.width, backends.height, log,
                                         window_.get());
    if (!renderer_) return 1;  // logged
    if (startup_) startup_->mark("renderer open");
    capturing_ = std::make_unique<CapturingRenderer>(*renderer_);
    // Drawing passes from presenter_ through capturing_ to renderer_. The wrapper in the middle is
    // what lets finish() copy the screen and the start-up log time the first frame.
    presenter_ = std::make_unique<platform::ScenePresenter>(*capturing_);
    adOverlay_ = std::make_unique<platform::AdOverlay>(services_->ads());
    presenter_->setOverlay(adOverlay_.get());
    notice_ = std::make_unique<platform::NoticeOverlay>(engine_->time());
    presenter_->setNotice(notice_.get());
    engine_->onSceneLoadFailed(nullptr, [this](const std::string& name, const std::string& why) {
        notice_->show("Scene " + platform::inQuotes(name) + " did not load: " + why);
    });
    // The presenter in use until drawEveryFrame() replaces it; a run that never calls that keeps
    // this one to its end.
    undrawn_ = std::make_unique<UndrawnFrames>(*renderer_);
    engine_->setPresenter(undrawn_.get());
    engine_->attachService<platform::Renderer>(renderer_.get());
    // The size comes from the renderer and not from `backends`, so input and advertisements use
    // the size it really has. All this is set before the first scene loads.
    engine_->input().setScreenSize(renderer_->width(), renderer_->height());
    engine_->input().setSafeArea(options_.safeArea);
    services_->ads().setScreenSize(renderer_->width(), renderer_->height());
    // The lambdas use startup_ without a test of their own, because they are installed only when
    // it is set.
    if (startup_) {
        capturing_->setOnFirstFrame([this](const char* what) { startup_->mark(what); });
        capturing_->setOnShown([this] { startup_->firstFrameShown(); });
    }

    // The sound card is opened at the begin of the second frame (secondFrameBegun): opening it
    // was a tenth of the start to the first frame shown. Until then the device plays silently;
    // the clips it has read and the sounds still playing carry over to the card.
    audio_ =
        platform::createAudioDevice(platform::AudioBackendKind::Silent, assets_ / "Audio", log);
    engine_->attachService<platform::AudioDevice>(audio_.get());
    // Kept for secondFrameBegun(), which opens the wanted output; the device made above is silent
    // whatever was asked for.
    soundKind_ = backends.audio;
    engine_->onFrameBegin(nullptr, [this] {
        // The count goes to 1 at the first frame and to 2 at the second, where the call is made.
        // After that the first test fails and the count stays at 2, so the call happens once.
        if (framesBegun_ < 2 && ++framesBegun_ == 2) secondFrameBegun();
    });
    registerAllComponents(engine_->registry());

    std::string error;
    std::error_code ec;
    // The settings file is optional: when it is missing, or cannot be looked up, the step is
    // skipped. One that exists but does not load ends the start.
    if (std::filesystem::exists(assets_ / "ProjectSettings.json", ec) &&
        !engine_->loadProjectSettings(error)) {
        log.error(error);
        return 1;
    }
    if (!(options_.sceneFile.empty() ? engine_->loadSceneNow(options_.scene, error)
                                     : engine_->loadSceneFileNow(options_.sceneFile, error))) {
        log.error(error);
        return 1;
    }
    ensurePersistentOwners(*engine_);
    if (startup_) startup_->mark("scene loaded");
    return 0;
}

// Call after start(), which has already loaded the first scene; the hook set here therefore misses
// that scene, and it is handled separately below. It is prepared either at once or, to show the
// first frame sooner, at the begin of the second. The second way needs this call before that frame
// begins, since secondFrameBegun() runs only once.
void GameSession::drawEveryFrame(FirstScene first) {
    engine_->setPresenter(presenter_.get());
    // Each scene's pictures are made while it loads, so that no frame stalls to rasterise.
    engine_->onSceneLoaded(nullptr, [this](platform::Scene& scene) {
        // The scene just loaded is prepared here, so secondFrameBegun() must not prepare it again.
        firstScenePending_ = false;
        presenter_->prepare(scene);
    });
    if (!engine_->scene()) return;
    if (first == FirstScene::PreparedBeforeItsFirstFrame) {
        presenter_->prepare(*engine_->scene());
        if (startup_) startup_->mark("scene prepared");
        return;
    }
    firstScenePending_ = true;
}

// Does the slow work put off from the start: opening the sound output and preparing the first
// scene. A run that asked for silent sound keeps the device it has.
void GameSession::secondFrameBegun() {
    if (soundKind_ != platform::AudioBackendKind::Silent) {
        platform::openAudioOutput(*audio_, soundKind_, engine_->log(), engine_->time().realTime());
        if (startup_) startup_->mark("sound open");
    }
    if (firstScenePending_ && engine_->scene()) {
        firstScenePending_ = false;
        presenter_->prepare(*engine_->scene());
        if (startup_) startup_->mark("scene prepared");
    }
}

void GameSession::feedInput(std::int64_t frame) {
    if (script_)
        script_->feed(engine_->input(), frame, [this](bool hasFocus) { focusChanged(hasFocus); });
}

// Focus changes from the window and from an input script both come through here, so a recording
// gets the same changes as the engine.
void GameSession::focusChanged(bool hasFocus) {
    if (recorder_) recorder_->focusChanged(hasFocus);
    engine_->notifyFocusChanged(hasFocus);
}

// Needs the engine that start() makes. From here on a non-null recorder_ is what makes
// beginFrame(), focusChanged() and finish() do their recording part.
void GameSession::startRecording() {
    recorder_ = std::make_unique<platform::InputRecorder>(engine_->input());
    engine_->input().setRecorder(recorder_.get());
}

void GameSession::beginFrame(std::int64_t frame) {
    if (recorder_) recorder_->beginFrame(frame);
}

// Call only while recorder_ is set. The script is preceded by two '#' lines with the command that
// replays it: scene Menu, seed 1, 90 frames and the file run.txt give "skyrotor --headless --scene
// Menu --seed 1 --frames 90 --input run.txt".
std::string GameSession::recordingText(std::int64_t frames) const {
    std::string replay = "skyrotor --headless ";
    replay += options_.sceneFile.empty() ? "--scene " + options_.scene
                                         : "--scene-file " + options_.sceneFile.string();
    replay += " --seed " + std::to_string(options_.seed);
    if (options_.failures.any()) replay += " --fail " + options_.failures.names();
    replay += " --frames " + std::to_string(frames) + " --input " + options_.recordFile.string();
    return "# played in a window, " + std::to_string(frames) +
           " frames of 1/30 s; replay with\n#   " + replay + "\n" +
           recorder_->script(frames).toText();
}

// A step that fails sets the status to 1 and the later ones still run, so a screenshot that cannot
// be written does not cost the report or the recording.
int GameSession::finish(std::int64_t frames) {
    int status = 0;
    if (!options_.screenshot.empty() && engine_->scene()) {
        // Asked for before the extra present() below, because the copy is taken at the next
        // endFrame(). presenter_ is called directly, so this also works in a run whose frames were
        // not drawn.
        capturing_->captureNextFrame();
        presenter_->present(*engine_->scene());
        const int w = capturing_->capturedWidth(), h = capturing_->capturedHeight();
        // Set beforehand for the case of width 0, where writePng() is not called and could not
        // give a reason.
        std::string error = options_.screenshot.string() + ": nothing was drawn";
        if (w == 0 ||
            !platform::writePng(options_.screenshot, w, h, capturing_->capturedPixels(), error))
            status = fail("cannot write the screenshot " + error);
        else
            engine_->log().info("screenshot " + std::to_string(w) + "x" + std::to_string(h) +
                                " written to " + options_.screenshot.string());
    }

    if (!options_.report.empty()) {
        RunReport report;
        addReportSections(report);
        const RunReport::Json json = report.build({*engine_, frames, options_.seed});
        std::string error;
        if (!RunReport::write(json, options_.report, error)) status = fail(error);
    }
    if (recorder_) {
        std::string error;
        if (!platform::writeFileAtomically(options_.recordFile, recordingText(frames), error))
            status = fail("cannot write the recording " + error);
        else
            engine_->log().info("recorded " + std::to_string(frames) + " frames of input to " +
                                options_.recordFile.string());
    }
    // Checked last, so that it also covers the log lines written by the steps above.
    if (const std::string& logError = engine_->log().fileError(); !logError.empty())
        status = fail("the log file could not be written: " + logError);
    return status;
}

}  // namespace host
