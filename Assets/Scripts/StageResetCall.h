#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class SceneObject;
}

class StartLine;

// Binds one operation of a component in the scene to the stage reset: each time the start line
// resets the stage, the operation named `operation` of the first `targetComponent` on `target`
// is called, after the reset callers. For objects that no reset caller collects, and for a
// second caller of a kind the start line already references elsewhere.
class StageResetCall : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<StageResetCall>& t);

    platform::Ref<StartLine> startLineScriptHere;
    platform::Ref<platform::SceneObject> target;
    std::string targetComponent;
    std::string operation;

private:
    void onStart() override;
    void call();
};
