#include <gtest/gtest.h>

#include <string>

#include "DataSetting.h"
#include "platform/anim/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/ui/UiButton.h"
#include "support/Harness.h"

namespace {

bool press(support::Harness& h, const std::string& path) {
    platform::SceneObject* object = h.scene()->findPath(path);
    platform::UiButton* button = object ? object->getComponent<platform::UiButton>() : nullptr;
    return button && button->press();
}

// A button whose lock shows refuses a press though the record opens its stage: it stays in the
// menu, shakes its lock and clunks, at the volume setting of the moment.
TEST(MenuStageButtons, ALockedStageRefusesItsPress) {
    support::Harness h;
    // Stage 4 is open in the record, but 2 stars of stages 1 to 3 are short of the 4 it asks for.
    DataSetting record;
    record.Volume = 5;
    record.stageStarCount[0] = 2;
    for (int i = 0; i < 4; ++i) record.stageList[i] = true;
    ASSERT_TRUE(h.storeSavedGame("file.dat", record.ToJson()));
    ASSERT_TRUE(h.loadScene("Menu")) << h.lastError();
    h.step(45);
    const std::string stage4 = "Canvas/StageMenu/Stages/Stage_4";
    ASSERT_TRUE(press(h, "Canvas/MainMenu/StartGame"));
    ASSERT_TRUE(h.scene()->findPath(stage4 + "/Locked")->activeSelf()) << "stage 4 shows no lock";
    ASSERT_TRUE(press(h, stage4));
    platform::SceneObject* lock = h.scene()->findPath(stage4 + "/Locked");
    EXPECT_TRUE(lock->getComponent<platform::Animator>()->isInState("LockShaking"));
    const platform::SoundSource* clunk = lock->getComponent<platform::SoundSource>();
    EXPECT_TRUE(clunk->isPlaying());
    EXPECT_FLOAT_EQ(clunk->volume(), 0.6f * 0.5f);
    h.step(30);
    EXPECT_EQ(h.scene()->name(), "Menu");
    EXPECT_TRUE(lock->getComponent<platform::Animator>()->isInState("Lock_Idle"));

    // Stage 1 shows no lock and still opens.
    ASSERT_TRUE(press(h, "Canvas/StageMenu/Stages/Stage_1"));
    h.step(2);
    EXPECT_EQ(h.scene()->name(), "Stage_1");
}

}  // namespace
