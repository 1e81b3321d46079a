/*
 * Switches one part between its intact picture and a break animation, using the picture's alpha
 * and the animator. The two methods are opposites and may run in any order, and each copes with a
 * missing picture or animator.
 */
#include "WoodScript.h"

#include "platform/anim/Animator.h"
#include "platform/app/Engine.h"
#include "platform/render/Sprite.h"

void WoodScript::describe(platform::ComponentTypeBuilder<WoodScript>& t) {
    t.field("animator", &WoodScript::animator)
        .field("animationTriggers", &WoodScript::animationTriggers)
        .field("defaultAnimation", &WoodScript::defaultAnimation)
        .field("WoodImage", &WoodScript::WoodImage);
    t.operation("HitAnimation", &WoodScript::HitAnimation)
        .operation("ResetAnimation", &WoodScript::ResetAnimation);
}

void WoodScript::HitAnimation() {
    if (WoodImage) {
        platform::Color color = WoodImage->color();
        // Only alpha changes, so the picture keeps its tint for the reset.
        color.a = 0.0f;
        WoodImage->setColor(color);
    }
    // Without triggers the picture still disappears, but no animation starts.
    if (animationTriggers.empty()) return;
    const int index = engine().random().rangeInt(0, int(animationTriggers.size()) - 1);
    if (animator) animator->fireTrigger(animationTriggers[std::size_t(index)]);
}

void WoodScript::ResetAnimation() {
    if (WoodImage) {
        platform::Color color = WoodImage->color();
        color.a = 1.0f;
        WoodImage->setColor(color);
    }
    if (!animator) return;
    // A trigger fired but not yet taken up could start a break after the reset. Which one was
    // fired is not remembered, so the whole list is cleared.
    for (const std::string& trigger : animationTriggers) animator->clearTrigger(trigger);
    animator->play(defaultAnimation);
}
