#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "DataManager.h"
#include "DataSetting.h"
#include "platform/anim/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/ui/UiButton.h"
#include "support/Harness.h"

namespace {

// A stored record at volume 0, with stage 2 opened by the record (stage 1 cleared) but kept
// locked by the star rule (2 stars, where it asks for 3).
DataSetting silentRecord() {
    DataSetting record;
    record.Volume = 0;
    record.stageStarCount[0] = 2;
    // Stage 4 open in the record but locked: 2 stars are short of the 4 it asks for.
    for (int i = 0; i < 4; ++i) record.stageList[i] = true;
    return record;
}

std::vector<std::string> stageScenes() {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(support::Harness::assetsDir() / "Scenes")) {
        const std::string name = entry.path().stem().string();
        if (name.starts_with("Stage_") || name.starts_with("Gallery_")) names.push_back(name);
    }
    return names;
}

// A stage takes the setting once, as each component starts (the character's when the camera's
// opening hands it over): loaded a second time, after the first load of the record, every
// source that has started is silent.
TEST(VolumeSetting, AtVolumeZeroEverySoundOfEveryStageIsSilent) {
    for (const std::string& scene : stageScenes()) {
        SCOPED_TRACE(scene);
        support::Harness h;
        ASSERT_TRUE(h.storeSavedGame("file.dat", silentRecord().ToJson()));
        ASSERT_TRUE(h.loadScene(scene)) << h.lastError();
        h.step(20);
        ASSERT_EQ(DataManager::Instance()->dataSetting.Volume, 0);
        ASSERT_TRUE(h.loadScene(scene)) << h.lastError();
        h.stepSeconds(3);
        for (const platform::SoundSource* source :
             h.scene()->findComponents<platform::SoundSource>())
            EXPECT_EQ(source->volume(), 0.0f)
                << source->object().path() << " (" << source->clip() << ")";
    }
}

// The menu changes the setting while it is shown, so what counts is the volume a sound has while
// it plays: after every press, each sound that is playing is silent.
TEST(VolumeSetting, AtVolumeZeroTheMenuPlaysNothingAloud) {
    support::Harness h;
    ASSERT_TRUE(h.storeSavedGame("file.dat", silentRecord().ToJson()));
    ASSERT_TRUE(h.loadScene("Menu")) << h.lastError();
    h.step(45);  // the first load, the menu update and the cover's fade
    ASSERT_EQ(DataManager::Instance()->dataSetting.Volume, 0);
    std::set<std::string> heard;
    const std::vector<std::string> presses = {
        "Canvas/MainMenu/Setting",
        "Canvas/SettingMenu/Panel/Language/Up",
        "Canvas/SettingMenu/Panel/Language/Down",
        "Canvas/SettingMenu/Panel/TiltMode/Toggle",
        "Canvas/SettingMenu/Panel/Sensitive/Up",
        "Canvas/SettingMenu/Panel/Sensitive/Down",
        "Canvas/SettingMenu/Back",
        "Canvas/MainMenu/StartGame",
        "Canvas/StageMenu/Stages/Stage_4",  // locked: refused with its sound
        "Canvas/StageMenu/Back",
    };
    for (const std::string& path : presses) {
        SCOPED_TRACE(path);
        platform::SceneObject* object = h.scene()->findPath(path);
        ASSERT_TRUE(object);
        platform::UiButton* button = object->getComponent<platform::UiButton>();
        ASSERT_TRUE(button && button->press());
        for (const platform::SoundSource* source :
             h.scene()->findComponents<platform::SoundSource>()) {
            if (!source->isPlaying()) continue;
            heard.insert(source->clip());
            EXPECT_EQ(source->volume(), 0.0f) << source->object().path() << " plays aloud";
        }
        h.step(2);
    }
    EXPECT_EQ(h.scene()->name(), "Menu");
    EXPECT_EQ(heard, (std::set<std::string>{"Click", "IronThud", "MenuMusic", "Tick"}));
}

}  // namespace
