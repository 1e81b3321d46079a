/*
 * Drives the settings panel through its buttons and checks the record, the widgets, the tick sound
 * and the music after the presses. Starting values are written straight into DataManager's record,
 * past the buttons. Marker values, such as the text "x" or a music volume of 0.123, are planted
 * before a press so that an untouched widget or sound can be told from a rewritten one. The
 * fixture has already opened the panel when a test begins.
 */
#include <string>

#include "MenuScene.h"

namespace menu_test {
namespace {

// Launches the menu with the usual stages and opens the settings. The two sounds are borrowed, one
// through the data manager and one by its scene path; a failed assertion here keeps the test body
// from running.
struct Settings : Menu {
    void SetUp() override {
        launch();
        ASSERT_TRUE(press("Main/OpenSetting"));
        tic = data->TicSound.get();
        music = sound("Music");
        ASSERT_TRUE(tic && music);
    }
    platform::SoundSource* tic = nullptr;
    platform::SoundSource* music = nullptr;
};

TEST_F(Settings, ButtonsStepTheirValueAndStopAtItsBounds) {
    struct Case {
        const char* button;
        int DataSetting::*field;
        const char* number;  // the widget showing the value, if any
        int before;
        int after;
        bool tick;
    };
    // At a bound the volume buttons are silent (10 stays 10, no tick), while the sensitivity and
    // language buttons still tick (5 stays 5, with a tick).
    const Case cases[] = {
        {"VolumeUp", &DataSetting::Volume, "Settings/VolumeNumber", 10, 10, false},
        {"VolumeUp", &DataSetting::Volume, "Settings/VolumeNumber", 9, 10, true},
        {"VolumeDown", &DataSetting::Volume, "Settings/VolumeNumber", 0, 0, false},
        {"VolumeDown", &DataSetting::Volume, "Settings/VolumeNumber", 10, 9, true},
        {"VolumeDown", &DataSetting::Volume, "Settings/VolumeNumber", 1, 0, true},
        {"SensitiveUp", &DataSetting::sensitive, "Settings/SensitiveNumber", 5, 5, true},
        {"SensitiveUp", &DataSetting::sensitive, "Settings/SensitiveNumber", 2, 3, true},
        {"SensitiveDown", &DataSetting::sensitive, "Settings/SensitiveNumber", 1, 1, true},
        {"SensitiveDown", &DataSetting::sensitive, "Settings/SensitiveNumber", 3, 2, true},
        {"LanguageUp", &DataSetting::languageSetting, nullptr, 4, 4, true},
        {"LanguageUp", &DataSetting::languageSetting, nullptr, 2, 3, true},
        {"LanguageDown", &DataSetting::languageSetting, nullptr, 1, 1, true},
        {"LanguageDown", &DataSetting::languageSetting, nullptr, 3, 2, true},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.button) + " from " + std::to_string(c.before);
        data->dataSetting.*c.field = c.before;
        // Stopped first, or a tick still playing from the row before would pass for this press.
        // The volume is reset because the sensitivity button scales it.
        tic->stop();
        tic->setVolume(1.0f);
        music->setVolume(0.123f);
        if (c.number) text(c.number)->setText("x");
        ASSERT_TRUE(press(std::string("Settings/") + c.button)) << what;
        EXPECT_EQ(data->dataSetting.*c.field, c.after) << what;
        EXPECT_EQ(tic->isPlaying(), c.tick) << what;
        if (c.number) {
            EXPECT_EQ(text(c.number)->text(), c.before == c.after ? "x" : std::to_string(c.after))
                << what;
        }
        // Going from 9 up to 10 gives 0.8 * 10 * 0.1 = 0.8, from 10 down to 9 gives 0.72.
        const bool volume = c.field == &DataSetting::Volume;
        // Only a volume change moves the music, to its own volume times the new setting.
        EXPECT_FLOAT_EQ(music->volume(), volume && c.tick ? 0.8f * float(c.after) * 0.1f : 0.123f)
            << what;
    }
}

// Each press multiplies the tick's current volume by a tenth of the volume setting, so at 5 it
// halves every time: 1, 0.5, 0.25, 0.125. The first press takes the sensitivity from 4 to 5; the
// other two leave it at 5 and scale the tick all the same.
TEST_F(Settings, EachSensitivityUpScalesTheTickByTheVolumeAgain) {
    struct Case {
        int volume;
        float ticks[3];  // the tick's volume after each of three presses
    };
    const Case cases[] = {{10, {1.0f, 1.0f, 1.0f}}, {5, {0.5f, 0.25f, 0.125f}}, {0, {0, 0, 0}}};
    for (const Case& c : cases) {
        data->dataSetting.Volume = c.volume;
        data->dataSetting.sensitive = 4;
        tic->setVolume(1.0f);
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(press("Settings/SensitiveUp"));
            EXPECT_FLOAT_EQ(tic->volume(), c.ticks[i]) << "volume " << c.volume << " press " << i;
        }
        EXPECT_EQ(data->dataSetting.sensitive, 5);
        ASSERT_TRUE(press("Settings/SensitiveDown"));
        EXPECT_FLOAT_EQ(tic->volume(), c.ticks[2]) << "the way down keeps the tick's volume";
    }
}

TEST_F(Settings, ModeChangeTogglesTiltModeAndItsIndicator) {
    ASSERT_TRUE(data->dataSetting.RotationMode);
    ASSERT_TRUE(press("Settings/Mode"));
    EXPECT_FALSE(data->dataSetting.RotationMode);
    // The indicator works in reverse: shown while RotationMode is false, hidden while it is true.
    EXPECT_TRUE(active("Settings/OnAndOff"));
    EXPECT_TRUE(tic->isPlaying());
    ASSERT_TRUE(press("Settings/Mode"));
    EXPECT_TRUE(data->dataSetting.RotationMode);
    EXPECT_FALSE(active("Settings/OnAndOff"));
}

std::string spaced(int spaces, const std::string& word) {
    const std::string pad(spaces, ' ');
    return pad + word + pad;
}

TEST_F(Settings, LanguageButtonsSetEveryMenuTextAndFontOfTheirCode) {
    struct Row {
        const char* font;
        std::string texts[8];
    };
    // Column w of a row's texts belongs to widgets[w], so the two orders have to change together.
    const char* const widgets[8] = {"Settings/LanguageType", "Main/StartGame",     "Main/ExitGame",
                                    "Settings/Language",     "Settings/Sensitive", "Main/Setting",
                                    "Settings/TilMode",      "Settings/Volume"};
    const Row rows[4] = {
        {"LatinFont",
         {"English", "START GAME", spaced(10, "EXIT"), "LANGUAGE", "SENSITIVE",
          spaced(5, "SETTING"), "TILT MODE", "VOLUME"}},
        {"LatinFont",
         {"한글", spaced(9, "시작"), spaced(9, "종료"), "언어", "민감도", spaced(9, "설정"),
          "회전모드", "사운드 크기"}},
        {"HanFont",
         {"中文(简体)", spaced(3, "开始游戏"), spaced(3, "结束游戏"), "语言", "灵敏度",
          spaced(7, "设定"), "旋转模式", "音量"}},
        {"HanFont",
         {"中文(繁體)", spaced(3, "開始遊戲"), spaced(3, "結束遊戲"), "語言", "靈敏度",
          spaced(7, "設定"), "旋轉模式", "音量"}},
    };
    // Codes count from 1 and rows from 0, so code 3 is checked against rows[2].
    auto expectRow = [&](int code, const std::string& after) {
        EXPECT_EQ(data->dataSetting.languageSetting, code) << after;
        for (int w = 0; w < 8; ++w) {
            EXPECT_EQ(text(widgets[w])->text(), rows[code - 1].texts[w])
                << after << " " << widgets[w];
            EXPECT_EQ(text(widgets[w])->font(), rows[code - 1].font) << after << " " << widgets[w];
        }
    };
    auto scribble = [&] {
        for (const char* w : widgets) text(w)->setText("old");
    };
    // The ends do not wrap, but apply their texts again.
    scribble();
    ASSERT_TRUE(press("Settings/LanguageDown"));
    expectRow(1, "down at 1");
    for (int code = 2; code <= 4; ++code) {
        ASSERT_TRUE(press("Settings/LanguageUp"));
        expectRow(code, "up to " + std::to_string(code));
    }
    // Without the scribble the texts of code 4 would still be there from the loop, and a press
    // that applied nothing would pass.
    scribble();
    ASSERT_TRUE(press("Settings/LanguageUp"));
    expectRow(4, "up at 4");
    for (int code = 3; code >= 1; --code) {
        ASSERT_TRUE(press("Settings/LanguageDown"));
        expectRow(code, "down to " + std::to_string(code));
    }

    // A stored code that names no language changes no text until a press moves it into range.
    data->dataSetting.languageSetting = 7;
    scribble();
    ASSERT_TRUE(press("Settings/LanguageUp"));
    ASSERT_TRUE(press("Settings/LanguageDown"));
    // Up leaves 7 alone and Down takes one off, so 6 is still outside 1 to 4. The font checked
    // below is the one that code 1 set last.
    EXPECT_EQ(data->dataSetting.languageSetting, 6);
    EXPECT_EQ(text("Main/StartGame")->text(), "old");
    EXPECT_EQ(text("Main/StartGame")->font(), "LatinFont");
}

}  // namespace
}  // namespace menu_test
