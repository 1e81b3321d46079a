#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ControlLayout.h"
#include "DataManager.h"
#include "LocalPreferences.h"
#include "support/Harness.h"

namespace {

// Each field stands alone: one that cannot be used is its default, named in the message, and
// the others are read as they are.
TEST(LocalPreferences, AFieldThatCannotBeUsedIsItsDefaultAndTheRestIsRead) {
    struct Case {
        const char* json;
        const char* error;  // a part of the message; "" for none
    };
    const Case cases[] = {
        {R"("controlSize": 3)", ""},
        {R"("controlSize": 4)", R"(field "controlSize" is 4, not a whole number from 1 to 3)"},
        {R"("controlSize": 2.5)", R"(field "controlSize" is 2.5)"},
        {R"("controlOpacity": 1)", R"(field "controlOpacity" is 1, not a whole number from 2)"},
        {R"("musicVolume": -1)", R"(field "musicVolume" is -1)"},
        {R"("effectsVolume": "10")", R"(field "effectsVolume" is "10")"},
        {R"("tiltLevel": 90.5)", R"(field "tiltLevel" is 90.5, not a number from -90 to 90)"},
        {R"("leftHanded": 1)", R"(field "leftHanded" is 1, not true or false)"},
        {R"("keys": {"lift": 7})", R"(field "keys" is)"},
        {R"("keys": ["J"])", R"(field "keys" is)"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(R"({"buttons": {"lift": "x"}, )") + c.json + "}";
        std::string error;
        const LocalPreferences read = LocalPreferences::FromJson(text, "prefs.json", error);
        EXPECT_EQ(read.buttons.at("lift"), "x") << text;
        if (*c.error == 0) {
            EXPECT_EQ(error, "") << text;
            EXPECT_EQ(read.controlSize, 3) << text;
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << text << ": " << error;
            EXPECT_EQ(error.find("prefs.json: "), 0u) << error;
            EXPECT_EQ(read.controlSize, 2) << text;
            EXPECT_EQ(read.controlOpacity, 10) << text;
            EXPECT_EQ(read.keys.size(), 0u) << text;
        }
    }
}

TEST(LocalPreferences, WhatIsWrittenReadsBackTheSame) {
    LocalPreferences chosen;
    chosen.leftHanded = true;
    chosen.controlSize = 1;
    chosen.controlOpacity = 3;
    chosen.musicVolume = 0;
    chosen.effectsVolume = 7;
    chosen.tiltLevel = -32.25f;
    chosen.keys["lift"] = "J";
    chosen.buttons["back"] = "y";
    std::string error;
    EXPECT_EQ(LocalPreferences::FromJson(chosen.ToJson(), "prefs.json", error), chosen);
    EXPECT_EQ(error, "");
    EXPECT_EQ(LocalPreferences::FromJson("{}", "prefs.json", error), LocalPreferences{});
}

// The defaults are the layout the game always had; a key the player chose replaces an action's
// own keys and leaves every other action's.
TEST(ControlLayout, TheDefaultsAndTheChoicesMakeTheLayout) {
    LocalPreferences options;
    platform::VirtualControls c = ControlLayout::Make(options);
    EXPECT_EQ(c.liftKeys, (std::vector<std::string>{"Space", "Up", "W"}));
    EXPECT_EQ(c.stick.press.x, 0.25f);
    EXPECT_EQ(c.lift.press.x, 0.75f);
    EXPECT_EQ(c.backButtons, (std::vector<std::string>{"back", "b"}));

    options.leftHanded = true;
    options.keys["lift"] = "J";
    options.buttons["stickLeft"] = "x";
    c = ControlLayout::Make(options);
    EXPECT_EQ(c.stick.press.x, 0.75f);
    EXPECT_EQ(c.lift.press.x, 0.25f);
    EXPECT_EQ(c.liftKeys, (std::vector<std::string>{"J"}));
    EXPECT_EQ(c.stickLeftButtons, (std::vector<std::string>{"x"}));
    EXPECT_EQ(c.stickLeftKeys, (std::vector<std::string>{"Left", "A"}));

    EXPECT_EQ(ControlLayout::Holder(options, false, "back", "j"), "lift");
    EXPECT_EQ(ControlLayout::Holder(options, false, "lift", "J"), "");
    EXPECT_EQ(ControlLayout::Holder(options, false, "back", "Space"), "");
    EXPECT_EQ(ControlLayout::Holder(options, true, "lift", "dpright"), "stickRight");
}

// A preference that cannot be written still plays for this run, and the player is not told it
// was kept: the write's failure is the answer, and the log says it.
TEST(LocalPreferences, AWriteThatFailsStillAppliesAndSaysSo) {
    support::Harness h;
    std::filesystem::create_directory(h.dataDir() / LocalPreferences::fileName);
    ASSERT_TRUE(h.loadSceneText(
        R"({"objects": [{"name": "D", "components": [{"type": "DataManager"}]}]})"));
    h.step(2);
    LocalPreferences next;
    next.musicVolume = 3;
    std::string error;
    EXPECT_FALSE(DataManager::Instance()->SetPreferences(next, error));
    EXPECT_NE(error.find(LocalPreferences::fileName), std::string::npos) << error;
    EXPECT_EQ(DataManager::Preferences().musicVolume, 3);
    EXPECT_EQ(h.logCount("preferences not written"), 1);
}

}  // namespace
