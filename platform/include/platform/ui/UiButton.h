#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Vec2.h"
#include "platform/scene/ComponentType.h"

namespace platform {

// A pressable area: its object's UiRect. A press is a finger that begins inside the rectangle
// and ends inside it (a finger that ends outside, or is cancelled, presses nothing). The finger
// must begin on the button itself: the topmost widget under it (see Canvas::touchTargetAt) is
// the button's own object or one below it that belongs to no nearer button (its label, its
// icon). So a cover drawn over the button takes its touches, and a button with images is
// pressed through them: with its image switched off it cannot be pressed. A press
// calls the bound operation and then the listeners. Touches are read in onFrame, so buttons work
// while the game is paused (time scale 0). A button that is switched off, on an inactive object
// or not interactable ignores touches and forgets a finger it was following.
//
// Scene fields: "interactable" (bool, default true), and the binding: "targetObject" (object),
// "targetComponent" (the registered name of a component class on that object) and "operation"
// (the name of an operation registered for that class, as for delayed calls). An empty
// operation binds nothing; a binding that names something missing logs a warning at the press.
class UiButton : public Component {
public:
    static void describe(ComponentTypeBuilder<UiButton>& t);

    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable);
    // Binds the press to an operation of a component class on an object.
    void bind(SceneObject* target, std::string componentType, std::string operation);

    // Called after the bound operation at every press; lives as long as `owner` (null: as long
    // as the button).
    void addListener(const Component* owner, std::function<void()> listener);

    // Presses the button from code (tests, scripted play), if it is active, enabled and
    // interactable. Returns whether it was pressed.
    bool press();

private:
    struct Listener {
        Ref<Component> owner;
        bool hasOwner;
        std::function<void()> callback;
    };

    void onFrame() override;
    void onDisable() override { following_ = false; }
    bool inside(Vec2 screen) const;
    bool takesTouchAt(Vec2 screen) const;
    void callBinding();

    bool interactable_ = true;
    Ref<SceneObject> targetObject_;
    std::string targetComponent_;
    std::string operation_;
    std::vector<Listener> listeners_;
    bool following_ = false;
    int finger_ = 0;
};

}  // namespace platform
