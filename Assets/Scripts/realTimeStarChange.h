#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class UiText;
}

class starCountSource;

// Copies every change of a starCountSource's text into its own text widget.
class realTimeStarChange : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<realTimeStarChange>& t);

    platform::Ref<starCountSource> sourceTextWithEvent;
    platform::Ref<platform::UiText> targetText;

private:
    void onStart() override;
    void onDestroy() override;

    void UpdateTargetText(const std::string& newText);
};
