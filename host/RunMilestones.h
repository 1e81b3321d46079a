#pragma once

#include <cstdint>

#include "platform/core/Ref.h"

namespace platform {
class Engine;
class Scene;
}  // namespace platform

class PlayerControl;
class StartLine;

namespace host {

// Logs the moments of a stage run that someone outside the process waits for, with the frame
// they happened in: "frame N: the character takes control" when the character's control is
// switched on (keys and touches before it are lost), and "frame N: the run starts" each time the
// run timer starts. A window test sends its real keys on these lines instead of on the clock.
class RunMilestones {
public:
    // Watches the current scene and every scene loaded later; `engine` must outlive it.
    explicit RunMilestones(platform::Engine& engine);
    // After frame `frame` (1: the first) has run.
    void afterFrame(std::int64_t frame);

private:
    void watch(platform::Scene& scene);

    platform::Engine& engine_;
    platform::Ref<PlayerControl> player_;
    platform::Ref<StartLine> start_;
    bool hadControl_ = false;
    bool runStarted_ = false;
};

}  // namespace host
