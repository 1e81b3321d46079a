/*
 * Checks that a text with a LanguageText component shows the string for the language code held in
 * the data manager's settings. The tests add such texts to the menu scene, then change the code
 * through a stored record, a direct write or the settings buttons, and compare what is shown.
 * Codes 1 to 4 select a language; with other codes the text keeps what it had.
 */
#include <string>

#include "MenuScene.h"

namespace menu_test {
namespace {

// Indexed by language code minus one, so the order must match the codes: code 3 is soon[2]. The
// same strings are repeated in languageTextObject.
const char* const soon[4] = {"SOON", "준비 중", "敬请期待", "敬請期待"};

// A text that follows the language; its scene text is "scene".
std::string languageTextObject(const std::string& name, bool active) {
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "components": [{"type": "UiText", "text": "scene"},
       {"type": "LanguageText", "English": "SOON", "Korean": "준비 중",
        "SimplifiedChinese": "敬请期待", "TraditionalChinese": "敬請期待"}]})";
}

struct LanguageTexts : Menu {
    // The menu with "Soon" on from the start, and "Later0" to "Later5" off until a case of the
    // start table switches one on.
    void launchWithTexts() {
        std::string scene = menuSceneText(usualStages());
        std::string extra = languageTextObject("Soon", true);
        for (int c = 0; c < 6; ++c)
            extra += ",\n  " + languageTextObject("Later" + std::to_string(c), false);
        // The last bracket in the menu's text has to be the one closing its object list, so the
        // extra objects land at the end of that list.
        scene.insert(scene.rfind(']'), ",\n  " + extra + "\n");
        ASSERT_TRUE(h.loadSceneText(scene, "Menu")) << h.lastError();
        settle();
        data = DataManager::Instance();
        ASSERT_TRUE(data);
    }
    std::string soonText() const { return text("Soon")->text(); }
};

TEST_F(LanguageTexts, StartsInTheLanguageOfTheCodeAndLeavesOtherCodesAlone) {
    launchWithTexts();
    struct Case {
        int code;
        const char* expected;
    };
    const Case cases[] = {{0, "scene"}, {1, soon[0]}, {2, soon[1]},
                          {3, soon[2]}, {4, soon[3]}, {9, "scene"}};
    int index = 0;
    for (const Case& c : cases) {
        // Every case takes a fresh inactive object, because the language is picked up when a text
        // starts. The code is therefore written before the object is switched on.
        const std::string name = "Later" + std::to_string(index++);
        data->dataSetting.languageSetting = c.code;
        at(name)->setActive(true);
        h.step();
        EXPECT_EQ(text(name)->text(), c.expected) << "code " << c.code;
    }
}

TEST_F(LanguageTexts, FollowsTheLanguageOfALoadedRecord) {
    DataSetting record;
    record.languageSetting = 3;
    // The record has to be stored before the launch, which is when it is loaded.
    store(record);
    launchWithTexts();
    ASSERT_EQ(data->dataSetting.languageSetting, 3);
    EXPECT_EQ(soonText(), soon[2]);
}

TEST_F(LanguageTexts, FollowsEveryLanguageButtonButNotACodeOutsideTheLanguages) {
    launchWithTexts();
    ASSERT_TRUE(press("Main/OpenSetting"));
    ASSERT_EQ(soonText(), soon[0]);
    // The code starts at 1, so three presses up reach 4 and the three presses down below return it
    // to 1.
    for (int code = 2; code <= 4; ++code) {
        ASSERT_TRUE(press("Settings/LanguageUp"));
        EXPECT_EQ(soonText(), soon[code - 1]) << "up to " << code;
    }
    for (int code = 3; code >= 1; --code) {
        ASSERT_TRUE(press("Settings/LanguageDown"));
        EXPECT_EQ(soonText(), soon[code - 1]) << "down to " << code;
    }

    data->dataSetting.languageSetting = 9;
    // A marker that is none of the translations: if it survives the press from 9 to 8, nothing
    // rewrote the text.
    text("Soon")->setText("old");
    ASSERT_TRUE(press("Settings/LanguageDown"));
    EXPECT_EQ(data->dataSetting.languageSetting, 8);
    EXPECT_EQ(soonText(), "old");
    data->dataSetting.languageSetting = 0;
    ASSERT_TRUE(press("Settings/LanguageDown"));
    EXPECT_EQ(soonText(), "old");
}

// The copy of the menu a stage returns to has texts of its own; the first copy's are gone.
TEST_F(LanguageTexts, TheMenuReturnedToFollowsTheLanguageToo) {
    launchWithTexts();
    ASSERT_TRUE(press("Main/OpenSetting"));
    // Moves the code from 1 to 2. The returned menu must show soon[1] without a press, and one
    // more press up then gives soon[2].
    ASSERT_TRUE(press("Settings/LanguageUp"));
    ASSERT_TRUE(h.loadSceneText(R"({"objects": [{"name": "Thing"}]})", "Stage_1"));
    h.step();
    std::string scene = menuSceneText(usualStages());
    scene.insert(scene.rfind(']'), ",\n  " + languageTextObject("Soon", true) + "\n");
    ASSERT_TRUE(h.loadSceneText(scene, "Menu")) << h.lastError();
    h.step(3);
    EXPECT_EQ(soonText(), soon[1]);
    ASSERT_TRUE(press("Stages/Back"));
    ASSERT_TRUE(press("Main/OpenSetting"));
    ASSERT_TRUE(press("Settings/LanguageUp"));
    EXPECT_EQ(soonText(), soon[2]);
}

}  // namespace
}  // namespace menu_test
