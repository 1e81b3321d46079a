#pragma once

#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class Body;
class Sprite;
}  // namespace platform

// A piece of a shattered rock: it tumbles freely for disableTimer seconds, then stops where it
// lies, fades out over fadeOutDuration and removes itself. Removed pieces stay gone on a retry.
class ShardController : public platform::Component {
public:
    ShardController();
    static void describe(platform::ComponentTypeBuilder<ShardController>& t);

    float fadeOutDuration = 0.0f;
    float disableTimer = 0.0f;

private:
    float timer = 0.0f;
    platform::Ref<platform::Sprite> spriteRenderer;
    platform::Ref<platform::Body> rb;
    bool canFade = false;

public:
    bool fading() const { return canFade; }

private:
    void onCreate() override;
    void onFrame() override;

    platform::Routine DisablePhysicsAndFade();
};
