/*
 * Takes the stage number from the button's label, then uses the save record and the scene loader
 * to decide what the button shows and what a press does. OndataLoad sets the look; StageSelect
 * later reads the lock back from Object_Off instead of working the rules out again, so a button
 * showing its lock refuses presses until that object is switched off. LoadStage still checks the
 * number, the record and the scene itself before it loads.
 */
#include "StageManager.h"

#include <charconv>
#include <optional>
#include <string>

#include "DataManager.h"
#include "LockShaking.h"
#include "platform/app/Engine.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace {

// The label's stage number; none when the whole text is not a decimal integer of 1 or more
// (0 or less names no entry of the record).
std::optional<int> stageOf(const platform::UiText* label) {
    if (!label) return std::nullopt;
    const std::string& text = label->text();
    int n = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, n);
    // Parsing stops at the first unusable character, so ptr must reach the end: "12" gives 12,
    // while "12a" and " 12" are refused. A number too large for int is caught through ec.
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    // Callers index the record with n − 1, which this keeps between 0 and StageCount − 1.
    if (n < 1 || n > DataSetting::StageCount) return std::nullopt;
    return n;
}

void setActive(platform::SceneObject* object, bool active) {
    if (object) object->setActive(active);
}

}  // namespace

void StageManager::describe(platform::ComponentTypeBuilder<StageManager>& t) {
    t.field("stageText", &StageManager::stageText);
    t.field("StarImgBrightMiddle", &StageManager::StarImgBrightMiddle);
    t.field("StarImgBrightLeft", &StageManager::StarImgBrightLeft);
    t.field("StarImgBrightRight", &StageManager::StarImgBrightRight);
    t.field("FrameBright", &StageManager::FrameBright);
    t.field("Object_On", &StageManager::Object_On);
    t.field("Object_Off", &StageManager::Object_Off);
    t.field("AllowOrNot", &StageManager::AllowOrNot);
    t.field("SpecialCount", &StageManager::SpecialCount);
    t.field("TrophyMode2", &StageManager::TrophyMode2);
    t.field("NotShipped", &StageManager::NotShipped);
    t.field("LockShakeHere", &StageManager::LockShakeHere);
    t.field("LockedSound", &StageManager::LockedSound);
    t.operation("OndataLoad", &StageManager::OndataLoad);
    t.operation("StageSelect", &StageManager::StageSelect);
}

std::string StageManager::sceneName(int stageIndex) const {
    return (TrophyMode2 ? "Trophy_" : "Stage_") + std::to_string(stageIndex);
}

bool StageManager::enoughStars(int stage, int specialCount, int starsBefore) {
    // Stage 5 with a specialCount of 2 needs 4 × 2.7 + 2 = 12.8, so 13 stars open it and 12 do
    // not. Stage 1 without extra stars needs none.
    return float(stage - 1) * 2.7f + float(specialCount) <= float(starsBefore);
}

void StageManager::light(platform::UiImage* image) const {
    if (!image || !StarImgBrightLeft) return;
    // The whole colour is copied from the left star and made opaque, so the image's own tint is
    // lost; for the left star itself only the alpha changes.
    platform::Color lit = StarImgBrightLeft->color();
    lit.a = 1.0f;
    image->setColor(lit);
}

// One star lights the middle, two the left and middle. Other counts, 0 included, light nothing,
// and no branch dims a star lit by an earlier call.
void StageManager::lightStars(int count) {
    if (count == 1) {
        light(StarImgBrightMiddle.get());
    } else if (count == 2) {
        light(StarImgBrightLeft.get());
        light(StarImgBrightMiddle.get());
    } else if (count == 3) {
        light(StarImgBrightLeft.get());
        light(StarImgBrightRight.get());
        light(StarImgBrightMiddle.get());
    }
}

void StageManager::showOpen() {
    light(FrameBright.get());
    setActive(Object_On.get(), true);
    setActive(Object_Off.get(), false);
}

void StageManager::OndataLoad() {
    const std::optional<int> n = stageOf(stageText.get());
    const DataManager* data = DataManager::Instance();
    if (!n || !data) return;
    // Shown as the scene has it, locked, with the note that the stage is still to come.
    if (!engine().sceneLoader().sceneExists(sceneName(*n))) {
        setActive(Object_On.get(), false);
        setActive(Object_Off.get(), true);
        setActive(NotShipped.get(), true);
        return;
    }
    const DataSetting& record = data->dataSetting;
    const int i = *n - 1;
    if (TrophyMode2) {
        // A trophy button gets its stars only: neither stageList nor the star rule is consulted,
        // and Object_On and Object_Off stay as they were.
        lightStars(record.TrophyStageStarCount[i]);
        return;
    }
    if (!record.stageList[i]) return;
    if (AllowOrNot) {
        // Here i is n − 1, so stage 5 is judged by the stars of stages 1 to 4, never by its own.
        if (!enoughStars(*n, SpecialCount, record.starsOfFirstStages(i))) return;
    }
    showOpen();
    lightStars(record.stageStarCount[i]);
}

bool StageManager::showsLock() const {
    return Object_Off && Object_Off->activeSelf();
}

void StageManager::refusePress() {
    if (LockedSound) {
        // The settings may have changed the volume since the menu started; the source keeps
        // the last scaled volume, so its own is taken before the first play.
        if (!lockedVolume_) lockedVolume_ = LockedSound->volume();
        // Scaling starts from the stored volume on every press; scaling the source's current
        // volume would apply the setting again each time.
        LockedSound->setVolume(DataManager::ScaleByVolume(*lockedVolume_));
        LockedSound->play();
    }
    if (LockShakeHere) LockShakeHere->playShakingAnimation();
}

void StageManager::StageSelect() {
    if (showsLock()) {
        refusePress();
        return;
    }
    if (const std::optional<int> n = stageOf(stageText.get())) LoadStage(*n);
}

void StageManager::LoadStage(int stageIndex) {
    const DataManager* data = DataManager::Instance();
    if (stageIndex < 1 || stageIndex > DataSetting::StageCount) return;
    // Only the normal series needs a DataManager and an open record entry. The star rule is not
    // tested here; on a press it acts through the lock StageSelect finds on display.
    if (!TrophyMode2 && (!data || !data->dataSetting.stageList[stageIndex - 1])) return;
    const std::string scene = sceneName(stageIndex);
    if (!engine().sceneLoader().sceneExists(scene)) {
        log().info(scene + " is not in this build; the button stays locked");
        return;
    }
    engine().loadScene(scene);
}
