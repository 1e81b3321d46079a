#pragma once

#include <string>

#include "platform/scene/ComponentType.h"

// The stage's holder of rocks: on a retry it asks every rock below it (on active objects) to run
// the operation named functionName, by name, at the frame's next delayed-call point, so the rocks
// come back after the rest of the reset has finished.
class ChildFinderForRock : public platform::Component {
public:
    ChildFinderForRock();
    static void describe(platform::ComponentTypeBuilder<ChildFinderForRock>& t);

    std::string functionName;

    void CallFunctionToAllChildren();
};
