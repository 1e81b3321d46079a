#include "host/HeadlessRunner.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

#include "host/GameComponents.h"
#include "host/ReportSections.h"
#include "host/RunReport.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioBackend.h"
#include "platform/input/InputScript.h"

namespace host {

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "skyrotor: %s\n", message.c_str());
    return 1;
}

}  // namespace

HeadlessRunner::HeadlessRunner(RunOptions options, std::filesystem::path assets)
    : options_(std::move(options)), assets_(std::move(assets)) {}

std::optional<std::int64_t> HeadlessRunner::frameBudget(const RunOptions& options) {
    if (options.frames) return *options.frames;
    if (options.seconds)
        // The tolerance keeps 10 s at exactly 300 frames despite rounding.
        return std::int64_t(std::ceil(*options.seconds / double(frameSeconds) - 1e-6));
    return std::nullopt;
}

int HeadlessRunner::run(const std::function<bool()>& shouldStop) {
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
    if (ec || !std::filesystem::is_directory(options_.dataDir))
        return fail("cannot create the data directory " + options_.dataDir.string() +
                    (ec ? ": " + ec.message() : std::string()));

    // The script is checked before anything runs, so a typo costs no scene load.
    std::optional<platform::InputScript> script;
    if (!options_.inputFile.empty()) {
        std::string error;
        script = platform::InputScript::load(options_.inputFile, error);
        if (!script) return fail(error);
    }

    // Declared before the engine so that it outlives it, as attached services must.
    std::unique_ptr<platform::AudioDevice> audio;
    platform::Engine engine({assets_, options_.dataDir}, options_.seed);
    engine.log().openFile(options_.dataDir / "log.txt");
    audio = platform::createAudioDevice(platform::AudioBackendKind::Silent, assets_ / "Audio",
                                        engine.log());
    engine.attachService<platform::AudioDevice>(audio.get());
    registerAllComponents(engine.registry());

    std::string error;
    if (std::filesystem::exists(assets_ / "ProjectSettings.json", ec) &&
        !engine.loadProjectSettings(error)) {
        engine.log().error(error);
        return 1;
    }
    if (!engine.loadSceneNow(options_.scene, error)) {
        engine.log().error(error);
        return 1;
    }

    const std::optional<std::int64_t> budget = frameBudget(options_);
    std::int64_t frames = 0;
    while (!budget || frames < *budget) {
        if (script) script->feed(engine.input(), frames + 1);
        engine.frame(frameSeconds);
        ++frames;
        if (engine.quitRequested() || (shouldStop && shouldStop())) break;
    }

    if (options_.report.empty()) return 0;
    RunReport report;
    addReportSections(report);
    const RunReport::Json json = report.build({engine, frames, options_.seed});
    if (!RunReport::write(json, options_.report, error)) return fail(error);
    return 0;
}

}  // namespace host
