/*
 * Picks a scene's doors out of its components and tells from each one's animator whether it is
 * open.
 */
#include "Doors.h"

#include "ResumeAnimation.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace solver {

bool Door::open() const {
    return animator && animator->getFloat(key->floatName) > 0.5f;
}

std::vector<Door> findDoors(const platform::Scene& scene) {
    std::vector<Door> doors;
    for (platform::Component* c : scene.components()) {
        auto* key = dynamic_cast<ResumeAnimation*>(c);
        // Stopping at kMaxDoors holds ProgressField, which builds a field for each set of open
        // doors, to 16 fields.
        if (!key || !key->animator || int(doors.size()) >= kMaxDoors) continue;
        doors.push_back({key, key->animator.get(), &key->animator->object()});
    }
    return doors;
}

}  // namespace solver
