#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class UiRect;
class UiText;
}  // namespace platform

// Turns a stage's interface round for a left-handed player (the preference, when the scene
// starts): the rectangles in `mirrored` change sides (the pause button and the timer), and each
// how-to hint in `hints` takes the text of the same place in `leftHandedHints`, which says which
// thumb does what the other way round. A right-handed player's stage stays as the scene has it.
class LeftHandedLayout : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<LeftHandedLayout>& t);

    std::vector<platform::Ref<platform::UiRect>> mirrored;
    std::vector<platform::Ref<platform::UiText>> hints;
    std::vector<std::string> leftHandedHints;

    // A rectangle seen in a mirror held at its parent's vertical middle.
    static void Mirror(platform::UiRect& rect);

private:
    void onStart() override;
};
