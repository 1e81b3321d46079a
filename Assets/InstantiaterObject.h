#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class SceneObject;
struct Overlap;
}  // namespace platform

class GameManager;

// A lion spawner: the first time in a run that the character's body enters its trigger, it
// copies its lion template to instantiatePosition and hands the copy the stage's GameManager. A
// retry destroys the copy and arms the spawner again.
class InstantiaterObject : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<InstantiaterObject>& t);

    std::string Template;  // template name; its top object carries a LionMove
    platform::Ref<platform::SceneObject> instantiatePosition;
    platform::Ref<GameManager> gameManagerScriptHere;

private:
    bool Checker = false;
    platform::Ref<platform::SceneObject> spawnedObject;

public:
    void ResetObject();

    // The lion spawned in this run, if any.
    platform::SceneObject* spawned() const { return spawnedObject.get(); }

private:
    void onStart() override;
    void onOverlapBegin(const platform::Overlap& overlap) override;
};
