#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "host/CapturingRenderer.h"
#include "host/RunOptions.h"
#include "host/UndrawnFrames.h"
#include "platform/ScenePresenter.h"
#include "platform/audio/AudioBackend.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"
#include "platform/render/Renderer.h"
#include "platform/services/DataPathLock.h"
#include "platform/services/LocalServices.h"
#include "platform/ui/AdOverlay.h"
#include "platform/ui/NoticeOverlay.h"
#include "platform/window/Window.h"

namespace platform {
class Engine;
}

namespace host {

class StartupLog;

// What a headless run and a window run share. prepare() makes the data path, takes its lock
// (a second game on it is refused) and reads the input script; start() makes the engine with its
// log.txt, renderer and sound device, registers the components, loads the project settings and the
// first scene; finish() writes the screenshot and the report after the last frame. The session owns
// all of it and tears it down in a safe order: the renderer is detached and destroyed before the
// engine, the sound device and the local services (saved games, ads, analytics; their banners and
// ads live in the scene) after it.
class GameSession {
public:
    struct Backends {
        platform::RendererKind renderer = platform::RendererKind::Headless;
        // Played through from the begin of the second frame; silent before it.
        platform::AudioBackendKind audio = platform::AudioBackendKind::Silent;
        int width = 1920;  // the screen, pixels
        int height = 1080;
        // Between a service request and its completion; 0 (the next frame) keeps headless runs
        // and the committed flights deterministic.
        double serviceLatencySeconds = 0.0;
    };

    // `assets` is the game's Assets folder; options.dataDir must already be resolved.
    // `startup`, when given, is told how far start-up has come; it must outlive the session.
    GameSession(const RunOptions& options, std::filesystem::path assets,
                StartupLog* startup = nullptr);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Each gives 0 when done; otherwise the exit status (1), with the message printed to
    // standard error or logged. start() comes after a successful prepare().
    int prepare();
    int start(const Backends& backends);

    // Valid after prepare().
    const std::optional<platform::InputScript>& script() const { return script_; }
    // Valid after a successful start().
    platform::Engine& engine() { return *engine_; }
    platform::Renderer& renderer() { return *renderer_; }
    // The window, when the run has one (a window run whose window opened).
    platform::Window* window() { return window_.get(); }
    // Valid after a successful start().
    platform::LocalServices& services() { return *services_; }
    // What is shown over the scene now (a scene that did not load); valid after start().
    const platform::NoticeOverlay& notice() const { return *notice_; }

    // When drawEveryFrame makes the current scene's pictures (ScenePresenter::prepare): before
    // its first frame, or at the begin of the frame after it, so that the first frame, which then
    // rasterises only what it shows, is on the screen sooner (the window's start).
    enum class FirstScene { PreparedBeforeItsFirstFrame, PreparedAfterItsFirstFrame };
    // Draws every frame from now on (the window); without it frames are not drawn at all (but
    // still end, see UndrawnFrames). The current scene is prepared as `first` says, each one
    // loaded later as it loads.
    void drawEveryFrame(FirstScene first = FirstScene::PreparedBeforeItsFirstFrame);
    // Feeds the script's events of `frame` (1: the first frame) into the input; its focus lines
    // reach the engine's focus listeners.
    void feedInput(std::int64_t frame);
    // From now on (after a successful start()) what the input is fed and the focus changes are
    // recorded, for --record.
    void startRecording();
    // What the input is fed from now on belongs to `frame`; call it before the frame's events
    // are pumped. Nothing without a recording.
    void beginFrame(std::int64_t frame);
    // After the last frame: draws the final picture once more and writes it as a PNG when
    // --screenshot asked for one, then writes the report and the recording of the `frames`
    // frames run. The exit status: 0, or 1 when any cannot be written.
    int finish(std::int64_t frames);

private:
    void focusChanged(bool hasFocus);
    // Opens the sound card and makes the first scene's pictures when they wait for it.
    void secondFrameBegun();
    // The recording as input-script text, headed by the command line that replays it.
    std::string recordingText(std::int64_t frames) const;

    // Held from prepare() to the end, and let go of last.
    std::unique_ptr<platform::DataPathLock> lock_;
    const RunOptions& options_;
    std::filesystem::path assets_;
    StartupLog* startup_;
    std::optional<platform::InputScript> script_;
    std::unique_ptr<platform::AudioDevice> audio_;
    std::unique_ptr<platform::LocalServices> services_;
    std::unique_ptr<platform::Engine> engine_;
    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<platform::Renderer> renderer_;
    std::unique_ptr<CapturingRenderer> capturing_;
    std::unique_ptr<platform::ScenePresenter> presenter_;
    std::unique_ptr<platform::AdOverlay> adOverlay_;
    std::unique_ptr<platform::NoticeOverlay> notice_;
    std::unique_ptr<UndrawnFrames> undrawn_;
    std::unique_ptr<platform::InputRecorder> recorder_;
    // The first scene's pictures are still to be made (FirstScene::PreparedAfterItsFirstFrame).
    bool firstScenePending_ = false;
    platform::AudioBackendKind soundKind_ = platform::AudioBackendKind::Silent;
    int framesBegun_ = 0;  // counted up to 2
};

}  // namespace host
