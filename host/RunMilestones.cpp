/*
 * Turns two polled states into log lines by comparing each frame's value with the one kept from
 * the frame before.
 */
#include "host/RunMilestones.h"

#include <string>

#include "PlayerControl.h"
#include "StartLine.h"
#include "platform/app/Engine.h"
#include "platform/scene/Scene.h"

namespace host {

RunMilestones::RunMilestones(platform::Engine& engine) : engine_(engine) {
    // The scene already loaded is watched directly, since the callback below covers later loads.
    if (platform::Scene* scene = engine.scene()) watch(*scene);
    engine.onSceneLoaded(nullptr, [this](platform::Scene& scene) { watch(scene); });
}

void RunMilestones::watch(platform::Scene& scene) {
    player_ = scene.findComponent<PlayerControl>();
    start_ = scene.findComponent<StartLine>();
    // Cleared so that a state already on in the new scene is logged again.
    hadControl_ = false;
    runStarted_ = false;
}

void RunMilestones::afterFrame(std::int64_t frame) {
    const bool control = player_ && player_->enabled();
    if (control && !hadControl_)
        engine_.log().info("frame " + std::to_string(frame) + ": the character takes control");
    // Stored when off too, so switching off and on logs a second line.
    hadControl_ = control;
    const bool started = start_ && start_->GameStart;
    if (started && !runStarted_)
        engine_.log().info("frame " + std::to_string(frame) + ": the run starts");
    runStarted_ = started;
}

}  // namespace host
