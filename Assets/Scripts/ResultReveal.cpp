/*
 * Restarts the reveal animation whenever the object is enabled, then answers the clip's star
 * events one at a time. Each event ends in revealStar, which compares the picture already on that
 * star's image with litStar to decide whether a chime is due. The images are only read here, so
 * they must show the result before the events arrive.
 */
#include "ResultReveal.h"

#include <cstddef>

#include "DataManager.h"
#include "GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/ui/UiImage.h"

void ResultReveal::describe(platform::ComponentTypeBuilder<ResultReveal>& t) {
    t.field("revealAnimation", &ResultReveal::revealAnimation);
    t.field("starImages", &ResultReveal::starImages);
    t.field("starSounds", &ResultReveal::starSounds);
    t.field("litStar", &ResultReveal::litStar);
    t.field("gameManagerScriptHere", &ResultReveal::gameManagerScriptHere);
    t.operation("RevealStar_1", &ResultReveal::RevealStar_1);
    t.operation("RevealStar_2", &ResultReveal::RevealStar_2);
    t.operation("RevealStar_3", &ResultReveal::RevealStar_3);
}

void ResultReveal::onStart() {
    for (const platform::Ref<platform::SoundSource>& sound : starSounds)
        DataManager::ApplyVolumeSetting(sound.get());
}

// The menu object is switched on by the goal and off by a retry, so every opening starts here.
void ResultReveal::onEnable() {
    revealed_ = 0;
    if (revealAnimation) revealAnimation->play("Result_Reveal", 0, 0.0f);
}

void ResultReveal::revealStar(int index) {
    // Set before the checks, so an unlit or unassigned star still counts: index 2 gives 3 even
    // when no chime follows.
    revealed_ = index + 1;
    const auto i = static_cast<std::size_t>(index);
    const platform::UiImage* image = i < starImages.size() ? starImages[i].get() : nullptr;
    if (!image || image->sprite() != litStar || i >= starSounds.size()) return;
    GameManager::PlayEffect(gameManagerScriptHere.get(), starSounds[i].get());
}
