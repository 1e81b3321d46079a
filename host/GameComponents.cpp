#include "host/GameComponents.h"

#include "HighResCapture.h"
#include "platform/anim/AnimationComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UiComponents.h"

namespace host {

namespace {

void registerPlatformComponents(platform::ComponentRegistry& registry) {
    platform::registerPhysicsComponents(registry);
    platform::registerAudioComponents(registry);
    platform::registerAnimationComponents(registry);
    platform::registerRenderComponents(registry);
    platform::registerUiComponents(registry);
}

void registerGameComponents(platform::ComponentRegistry& registry) {
    registry.add<HighResCapture>("HighResCapture");
}

}  // namespace

void registerAllComponents(platform::ComponentRegistry& registry) {
    registerPlatformComponents(registry);
    registerGameComponents(registry);
}

}  // namespace host
