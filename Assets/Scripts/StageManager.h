#pragma once

#include <optional>
#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class SceneObject;
class SoundSource;
class UiImage;
class UiText;
}  // namespace platform

class LockShaking;

// One stage button of the menu: shows the stage's lock state and stars from the save record
// and loads the stage when pressed. The stage is the number on the button's label. A stage
// whose scene this build does not ship is shown locked with NotShipped, and a press on it loads
// nothing. A press on a button that shows its lock (Object_Off) is refused, whatever the record
// says (the star rule keeps a button locked that the record opens): its lock shakes and its
// LockedSound plays, at the volume setting of the moment.
class StageManager : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<StageManager>& t);

    platform::Ref<platform::UiText> stageText;
    platform::Ref<platform::UiImage> StarImgBrightMiddle;
    platform::Ref<platform::UiImage> StarImgBrightLeft;  // its colour is the lit colour
    platform::Ref<platform::UiImage> StarImgBrightRight;
    platform::Ref<platform::UiImage> FrameBright;
    platform::Ref<platform::SceneObject> Object_On;
    platform::Ref<platform::SceneObject> Object_Off;
    bool AllowOrNot = false;  // a normal-series button that also needs the star rule
    int SpecialCount = 0;     // extra stars the star rule asks for
    bool TrophyMode2 = false;
    platform::Ref<platform::SceneObject> NotShipped;
    platform::Ref<LockShaking> LockShakeHere;
    platform::Ref<platform::SoundSource> LockedSound;

    void OndataLoad();
    void StageSelect();
    void LoadStage(int stageIndex);

    // The scene a press on stage `stageIndex` of this button's series would load.
    std::string sceneName(int stageIndex) const;
    // The star rule: (n − 1) × 2.7 + SpecialCount ≤ the stars of stages 1 to n − 1, in single
    // precision.
    static bool enoughStars(int stage, int specialCount, int starsBefore);

private:
    bool showsLock() const;
    void refusePress();
    void lightStars(int count);
    void light(platform::UiImage* image) const;
    void showOpen();

    std::optional<float> lockedVolume_;  // LockedSound's own, before the volume setting
};
