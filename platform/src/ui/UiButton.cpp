/*
 * Turns touches into presses, and a press into one bound operation and a list of callbacks.
 * onFrame() follows a single finger from its start on the button to its release, then calls
 * press(), which code may also call directly. The bound operation is looked up by name at each
 * press, so a wrong name shows only then, as a warning in the log.
 */
#include "platform/ui/UiButton.h"

#include <algorithm>

#include "platform/app/Engine.h"
#include "platform/core/InQuotes.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace platform {

void UiButton::describe(ComponentTypeBuilder<UiButton>& t) {
    t.field("interactable", &UiButton::interactable_)
        .field("targetObject", &UiButton::targetObject_)
        .field("targetComponent", &UiButton::targetComponent_)
        .field("operation", &UiButton::operation_);
}

// Drops the followed finger at once: were the button switched off and on again between two frames,
// onFrame() would otherwise still finish the old press.
void UiButton::setInteractable(bool interactable) {
    interactable_ = interactable;
    if (!interactable) following_ = false;
}

void UiButton::bind(SceneObject* target, std::string componentType, std::string operation) {
    targetObject_ = target;
    targetComponent_ = std::move(componentType);
    operation_ = std::move(operation);
}

// Whether an owner was given is stored beside the reference, so that an empty reference can mean a
// lost owner rather than none.
void UiButton::addListener(const Component* owner, std::function<void()> listener) {
    listeners_.push_back(
        {Ref<Component>(const_cast<Component*>(owner)), owner != nullptr, std::move(listener)});
}

bool UiButton::inside(Vec2 screen) const {
    const UiRect* rect = object().getComponent<UiRect>();
    return rect && rect->containsScreenPoint(screen);
}

// Climbs from the topmost object under the touch to the nearest button, so a label or icon inside
// this button counts as the button, while a button nested in it keeps its own touches.
bool UiButton::takesTouchAt(Vec2 screen) const {
    for (const SceneObject* o = Canvas::touchTargetAt(scene(), screen); o; o = o->parent())
        if (const UiButton* button = o->getComponent<UiButton>()) return button == this;
    return false;
}

void UiButton::onFrame() {
    if (!interactable_) {
        following_ = false;
        return;
    }
    for (const Touch& touch : engine().input().touches()) {
        if (!following_) {
            if (touch.phase == TouchPhase::Began && inside(touch.position) &&
                takesTouchAt(touch.position)) {
                following_ = true;
                finger_ = touch.fingerId;
            }
            continue;
        }
        // Other fingers can neither finish nor cancel the press.
        if (touch.fingerId != finger_) continue;
        if (touch.phase == TouchPhase::Ended) {
            following_ = false;
            // Release asks only whether the finger is inside; something that has since come to lie
            // over the button does not stop the press. Lifting outside gives it up.
            if (inside(touch.position)) press();
        } else if (touch.phase == TouchPhase::Canceled) {
            following_ = false;
        }
    }
}

// The binding runs before the listeners. True means the press was accepted, even if callBinding()
// could only warn.
bool UiButton::press() {
    if (!isActiveAndEnabled() || !interactable_) return false;
    callBinding();
    std::erase_if(listeners_, [](const Listener& l) { return l.hasOwner && !l.owner; });
    // Index loop and a copy: a listener may add another or destroy this button.
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        // Checked again because an earlier callback in this same loop may have destroyed the
        // owner.
        if (listeners_[i].hasOwner && !listeners_[i].owner) continue;
        auto callback = listeners_[i].callback;
        callback();
    }
    return true;
}

void UiButton::callBinding() {
    if (operation_.empty()) return;
    const std::string where = "button " + object().path() + ": ";
    SceneObject* target = targetObject_.get();
    if (!target) {
        log().warning(where + "no target object for " + inQuotes(operation_));
        return;
    }
    const ComponentType* type = engine().registry().find(targetComponent_);
    if (!type) {
        log().warning(where + "no component class named " + inQuotes(targetComponent_));
        return;
    }
    const ComponentType::Operation* op = type->findOperation(operation_);
    if (!op) {
        log().warning(where + targetComponent_ + " has no operation " + inQuotes(operation_));
        return;
    }
    // A target about to be destroyed counts as lacking the component and ends in the warning
    // below.
    if (Component* c = target->isDestroyPending() ? nullptr : target->getComponent(*type)) {
        (*op)(*c);
        return;
    }
    log().warning(where + target->path() + " has no " + targetComponent_);
}

}  // namespace platform
