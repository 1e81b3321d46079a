#pragma once

#include <string>
#include <vector>

class ResumeAnimation;
namespace platform {
class Animator;
class Scene;
class SceneObject;
}  // namespace platform

namespace solver {

// A door of the stage: solid scenery that an animation moves out of the way once the character
// flies through its key (a zone that resumes that animation, as a locked gate's key does). The
// free space the goal is reached through depends on which doors are open, so the search must
// know them: a way that leads through a closed door leads first to its key.
struct Door {
    ResumeAnimation* key = nullptr;
    platform::Animator* animator = nullptr;
    const platform::SceneObject* moving = nullptr;  // the animated object: its colliders block

    bool open() const;
};

// At most this many doors are told apart; a stage with more treats the rest as walls.
constexpr int kMaxDoors = 4;

// The stage's doors in scene order (the same order in every copy of the process).
std::vector<Door> findDoors(const platform::Scene& scene);

}  // namespace solver
