#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class Animator;
class Camera;
class PolygonCollider;
class SoundSource;
class Sprite;
struct Contact;
}  // namespace platform

class GameManager;

// A dragon: pops up and attacks on its animation's beat (the animation's Kill and Safe events
// switch the attack collider), pulls a hurt face for 1.5 s after each touch, and dies when iron
// hits its weak part until the stage reset brings it back.
class DragonObject : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<DragonObject>& t);

    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::PolygonCollider> polyCol;
    platform::Ref<platform::PolygonCollider> bodyCol;
    float animationSpeed = 1.0f;
    platform::Ref<platform::SoundSource> audioSource;
    platform::Ref<platform::SoundSource> deadSound;
    platform::Ref<platform::Sprite> spriteRenderer;
    std::string idle;
    std::string hurt;
    float offset = 0.0f;
    platform::Ref<platform::Camera> mainCamera;
    platform::Ref<GameManager> gameManagerScriptHere;

    void Kill();
    void Safe();
    void dragonDead();
    void ResetAnimation();

private:
    void onStart() override;
    void onContactBegin(const platform::Contact& collision) override;

    platform::Routine changeFace();
    bool IsObjectVisible() const;
    void showFace(const std::string& face);
};
