#pragma once

#include <string>

#include "platform/core/ListenerList.h"
#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class UiText;
}

// Watches a text widget and raises OnTextChanged with the new text on the frame it notices a
// change, so other widgets can mirror it (the star total).
class starCountSource : public platform::Component {
public:
    // Handlers live as long as their owners; a destroyed mirror is never called.
    using TextChangedEvent = platform::ListenerList<const std::string&>;

    static void describe(platform::ComponentTypeBuilder<starCountSource>& t);

    platform::Ref<platform::UiText> sourceText;
    TextChangedEvent OnTextChanged;

private:
    void onCreate() override;
    void onFrame() override;

    std::string _currentText;
};
