/*
 * On start, finds the animator on its own object, reads the state playing on layer 0 and plays
 * that same state again from offset.
 */
#include "AnimationOffset.h"

#include <cstdint>
#include <string_view>

#include "platform/anim/Animator.h"
#include "platform/scene/SceneObject.h"

namespace {

// FNV-1a of the state's name: the same number for the same state in every run and build.
int shortNameHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        // The cast keeps bytes above 127 from sign-extending into the upper bits of the hash where
        // char is signed.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

}  // namespace

void AnimationOffset::describe(platform::ComponentTypeBuilder<AnimationOffset>& t) {
    t.field("offset", &AnimationOffset::offset)
        .field("animator", &AnimationOffset::animator)
        .field("cliphash", &AnimationOffset::cliphash);
}

void AnimationOffset::onStart() {
    animator = object().getComponent<platform::Animator>();
    if (!animator) {
        // With no animator there is nothing to shift, so the component switches itself off.
        setEnabled(false);
        return;
    }
    const std::string state = animator->currentState(0).name;
    cliphash = shortNameHash(state);
    if (!state.empty()) animator->play(state, 0, offset);
}
