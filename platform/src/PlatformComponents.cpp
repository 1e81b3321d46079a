/*
 * Fills one registry by calling the register function of each subsystem in turn, so that a single
 * call covers physics, audio, animation, rendering and the user interface.
 */
#include "platform/PlatformComponents.h"

#include "platform/anim/AnimationComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiComponents.h"

namespace platform {

void registerPlatformComponents(ComponentRegistry& registry) {
    registerPhysicsComponents(registry);
    registerAudioComponents(registry);
    registerAnimationComponents(registry);
    registerRenderComponents(registry);
    registerUiComponents(registry);
}

}  // namespace platform
