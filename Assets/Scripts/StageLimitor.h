#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class UiButton;
}

// A stage's star requirement; StarChecker only reads the stars earned before that stage.
class StageLimitor : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<StageLimitor>& t);

    int StarCountNeeded = 0;
    int NumberOfStage = 0;
    int SpecialCount = 0;
    platform::Ref<platform::UiButton> OnFrame;

    void StarChecker();
    // The stars of the normal-series stages before NumberOfStage, as StarChecker reads them.
    int starsBefore() const;
};
