#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class CircleCollider;
class Collider;
}  // namespace platform

class PlayerControl;
class StartLine;

// The character's stuck detector: a small trigger zone that kills the character once obstacles
// of the listed tags have kept it overlapped for stuckTimeThreshold seconds without a break.
class GameOverZone : public platform::Component {
public:
    GameOverZone();
    static void describe(platform::ComponentTypeBuilder<GameOverZone>& t);

    float stuckTimeThreshold = 0.2f;

private:
    std::vector<std::string> obstacleTags;

public:
    platform::Ref<PlayerControl> playerControl;
    bool isStuck = false;
    float stuckTimer = 0.0f;
    std::vector<platform::Ref<platform::Collider>> collidingObstacles;
    platform::Ref<platform::CircleCollider> deadzone;
    platform::Ref<StartLine> startLineScriptHere;

private:
    void onFrame() override;
    // An overlap counts from its first physics step: the engine reports that step as its begin
    // and only the later ones as continuing.
    void onOverlapBegin(const platform::Overlap& overlap) override { onOverlapContinue(overlap); }
    void onOverlapContinue(const platform::Overlap& overlap) override;
    void onOverlapEnd(const platform::Overlap& overlap) override;

    void CheckStuck();
};
