#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class UiText;
}

// The digits of a countdown that the scene's own animation drives through Number3..Number1.
class CountingCOde : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<CountingCOde>& t);

    platform::Ref<platform::UiText> numberText;

    void Number3();
    void Number2();
    void Number1();
};
