/*
 * Adds the Animator class to the registry under the name that finds it.
 */
#include "platform/anim/AnimationComponents.h"

#include "platform/anim/Animator.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

void registerAnimationComponents(ComponentRegistry& registry) {
    registry.add<Animator>("Animator");
}

}  // namespace platform
