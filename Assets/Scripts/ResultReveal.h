#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class Animator;
class SoundSource;
class UiImage;
}  // namespace platform

class GameManager;

// The result menu's entrance: each time the menu opens it plays its reveal from the start, and
// the reveal's events light the stars one by one, each lit star with its own chime. The goal has
// already judged the run and written the record when the menu opens; the reveal only shows it.
class ResultReveal : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<ResultReveal>& t);

    platform::Ref<platform::Animator> revealAnimation;
    std::vector<platform::Ref<platform::UiImage>> starImages;      // first, second, third star
    std::vector<platform::Ref<platform::SoundSource>> starSounds;  // a chime per star
    std::string litStar;  // art name of a lit star; a star showing other art stays silent
    platform::Ref<GameManager> gameManagerScriptHere;

    // Operations the reveal's clip calls as each star appears.
    void RevealStar_1() { revealStar(0); }
    void RevealStar_2() { revealStar(1); }
    void RevealStar_3() { revealStar(2); }

    // Stars the reveal has shown since the menu last opened (lit or not).
    int revealedStars() const { return revealed_; }

private:
    void onStart() override;
    void onEnable() override;
    void revealStar(int index);

    int revealed_ = 0;
};
