#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class PolygonCollider;
struct Contact;
}  // namespace platform

class CameraMoving;
class PlayerControl;
class StartLine;

// A spike: kills the character's body that touches it during a run. A spike with a polyCol
// stops colliding after its kill; the needles' reset caller re-arms it on a retry, so a retried
// stage is as deadly as the first try.
class SpikeScript : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<SpikeScript>& t);

    platform::Ref<PlayerControl> control;
    platform::Ref<StartLine> startLineScriptHere;
    platform::Ref<platform::PolygonCollider> polyCol;
    platform::Ref<CameraMoving> cameraMoveScriptHere;

    void SpikeOver();
    void resetSpike();

private:
    void onContactBegin(const platform::Contact& collision) override;
};
