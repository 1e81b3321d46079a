#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class Animator;
class Body;
class ParticleEffect;
class PolygonCollider;
class SceneObject;
class SoundSource;
class UiButton;
class UiImage;
class UiText;
}  // namespace platform

class GameManager;
class StartLine;
class adManager;

// The goal line: stops the run, keeps the best remaining time and the stars of the stage in the
// save record, saves it and opens the result menu; without a sign-in it holds the result behind
// the network error panel until a sign-in lets the save through.
class Clear : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<Clear>& t);

    bool GameClear = false;
    platform::Ref<platform::UiText> Best_ScoreText;
    platform::Ref<StartLine> startLineScriptHere;
    platform::Ref<GameManager> gameManagerScriptHere;
    platform::Ref<platform::SceneObject> ClearMenu_OBJ;
    platform::Ref<platform::SceneObject> StopMenu_OBJ;
    int StageNumber = 0;
    platform::Ref<platform::SceneObject> ErrorImage;
    platform::Ref<platform::Animator> Count_Ani;
    platform::Ref<platform::UiButton> thisButton;
    platform::Ref<platform::SceneObject> blockLayerHere;
    int MovePossible = 0;
    platform::Ref<platform::SoundSource> ClearSound;
    platform::Ref<platform::SoundSource> starSound;
    std::string StarAudioClip_1;  // clip names
    std::string StarAudioClip_2;
    std::string StarAudioClip_3;
    platform::Ref<platform::SoundSource> TicSound;
    platform::Ref<platform::SoundSource> TouchSound;
    std::string EnglishAndKorean;  // font names
    std::string Chinese;
    platform::Ref<platform::UiImage> PauseImage_2;

private:
    bool loginChecker = false;

public:
    float Gold = 0.0f;
    float Silver = 0.0f;
    platform::Ref<adManager> bannerAdsHere;
    platform::Ref<platform::UiImage> StartImage_2;
    platform::Ref<platform::UiImage> StartImage_3;
    std::string StartImage_Black;  // art names
    std::string StartImage_Yellow;
    platform::Ref<platform::ParticleEffect> ClearParticle;
    platform::Ref<platform::PolygonCollider> PropellerScript_1;
    platform::Ref<platform::Body> CharacterBody;
    bool TrophyMode = false;

    void ClearMenu();
    void Try_Reconnect();
    void AfterErrorTouch();

    bool isArmed() const { return loginChecker; }

    // Goals reached since the scene loaded (GameClear goes back to false on a retry), and the
    // stars (1 to 3) the last of them earned, 0 before the first. Run figures, not save data.
    int clears() const { return clearCount_; }
    int lastStars() const { return lastStars_; }

private:
    void onStart() override;
    void onOverlapBegin(const platform::Overlap& overlap) override;

    void CheckAndSave();
    platform::Routine ExecuteWithDelay();
    int starBand(float remaining) const;

    int clearCount_ = 0;
    int lastStars_ = 0;
};
