#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class Animator;
class BoxCollider;
class Camera;
class SoundSource;
class Sprite;
struct Contact;
}  // namespace platform

class GameManager;

// A rock that cracks a little each time an object of its target tag leaves it, showing the next
// cracked picture, and shatters on the third such hit; iron shatters it at once. Shattered, it is
// invisible and passable until the stage is reset.
class RockBreak : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<RockBreak>& t);

    platform::Ref<platform::Sprite> mainSpriteDrawer;
    std::vector<std::string> breakSprites;  // art names; entry k: the rock after k hits
    int collisionCount = 0;
    std::string targetTag;
    platform::Ref<platform::Animator> RockBreakAnimation;

private:
    bool isBroken = false;
    platform::Ref<platform::BoxCollider> myCollider;

public:
    std::vector<std::string> audioClipVaries;  // clip names
    platform::Ref<platform::SoundSource> audioSource;
    platform::Ref<platform::Camera> mainCamera;
    platform::Ref<GameManager> gameManagerScriptHere;

    void PlayRandomSound();
    void ResetObject();

    bool broken() const { return isBroken; }

private:
    void onStart() override;
    void onContactBegin(const platform::Contact& collision) override;
    void onContactEnd(const platform::Contact& collision) override;

    void BreakObject();
    bool IsObjectVisible() const;
};
