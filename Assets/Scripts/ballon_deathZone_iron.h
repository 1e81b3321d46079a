#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class Collider;
class PolygonCollider;
}  // namespace platform

class ballonObject_Iron;

// The iron balloon's stuck zone: pops the balloon once walls, dragons, iron or trains have kept it
// wedged for stuckTimeThreshold seconds without a break (the character's stuck rule, quicker).
class ballon_deathZone_iron : public platform::Component {
public:
    ballon_deathZone_iron();
    static void describe(platform::ComponentTypeBuilder<ballon_deathZone_iron>& t);

    platform::Ref<ballonObject_Iron> ballon_iron;
    float stuckTimeThreshold = 0.08f;

private:
    std::vector<std::string> obstacleTags;

public:
    bool isStuck = false;
    float stuckTimer = 0.0f;
    std::vector<platform::Ref<platform::Collider>> collidingObstacles;
    platform::Ref<platform::PolygonCollider> deadzone;

private:
    void onFrame() override;
    // An overlap counts from its first physics step: the engine reports that step as its begin
    // and only the later ones as continuing.
    void onOverlapBegin(const platform::Overlap& overlap) override { onOverlapContinue(overlap); }
    void onOverlapContinue(const platform::Overlap& overlap) override;
    void onOverlapEnd(const platform::Overlap& overlap) override;

    void CheckStuck();
};
