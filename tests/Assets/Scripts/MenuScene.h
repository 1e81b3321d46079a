/*
 * Builds a small menu scene as JSON text and drives it through a gtest fixture. A list of
 * StageButton values becomes one object per stage, menuSceneText sets these among the panels and
 * owners, and launch hands the finished text to the harness and runs frames until the menu is at
 * rest. From then on a test presses buttons and reads widgets by their scene paths, so the object
 * names in the text and the paths in the tests have to agree. A saved game has to be stored before
 * launch, and the DataManager pointer is usable only after it.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "DataManager.h"
#include "ErrorControl.h"
#include "MenuManager.h"
#include "ReferenceSave.h"
#include "StageManager.h"
#include "adManager.h"
#include "platform/app/Engine.h"
#include "platform/audio/SoundSource.h"
#include "platform/services/GameServices.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "support/Harness.h"

namespace menu_test {

// One stage button of the fixture: its label and its scene values.
struct StageButton {
    // Pasted between quotes in the JSON without escaping, so a label holding a quote or a
    // backslash would break the scene text.
    std::string label;
    // This field and the next two become AllowOrNot, SpecialCount and TrophyMode2 of the button's
    // StageManager. usualStages fills them by position, so their order matters.
    bool allowOrNot = true;
    int specialCount = 0;
    bool trophy = false;
};

// The unlit look of a button: a gold left star and grey parts, all half seen-through.
inline const platform::Color unlitGold{1.0f, 0.8f, 0.2f, 0.4f};
// Both unlit colours repeat numbers that stageButtonText spells out in its JSON: the gold for
// Left, the grey for Middle, Right and Frame. A change in one place needs the same change in the
// other, or a comparison with a fresh button fails.
inline const platform::Color unlitGrey{0.5f, 0.5f, 0.5f, 0.4f};

// Works on its own copy of the text and returns it. The key must not be empty: an empty key
// matches at every position, so the loop would never end.
inline std::string replaceAll(std::string text, const std::string& key, const std::string& value) {
    // The search goes on behind the inserted value, so a value that contains the key is not
    // expanded again and the loop ends.
    for (std::size_t at = text.find(key); at != std::string::npos;
         at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

// The index names the object and builds its paths, so it has to be the button's place in the list
// that menuSceneText writes. It is independent of the label: the fourth button is B3 whatever
// stage it shows.
inline std::string stageButtonText(const StageButton& b, int index) {
    std::string text = R"({"name": "B@I", "components": [
       {"type": "StageManager", "stageText": "@P/Label", "StarImgBrightMiddle": "@P/Middle",
        "StarImgBrightLeft": "@P/Left", "StarImgBrightRight": "@P/Right",
        "FrameBright": "@P/Frame", "Object_On": "@P/On", "Object_Off": "@P/Off",
        "NotShipped": "@P/Soon", "AllowOrNot": @ALLOW, "SpecialCount": @SPECIAL,
        "TrophyMode2": @TROPHY},
       {"type": "UiButton", "targetObject": "@P", "targetComponent": "StageManager",
        "operation": "StageSelect"}],
     "children": [
       {"name": "Label", "components": [{"type": "UiText", "text": "@LABEL"}]},
       {"name": "Left", "components": [{"type": "UiImage", "color": [1, 0.8, 0.2, 0.4]}]},
       {"name": "Middle", "components": [{"type": "UiImage", "color": [0.5, 0.5, 0.5, 0.4]}]},
       {"name": "Right", "components": [{"type": "UiImage", "color": [0.5, 0.5, 0.5, 0.4]}]},
       {"name": "Frame", "components": [{"type": "UiImage", "color": [0.5, 0.5, 0.5, 0.4]}]},
       {"name": "On", "active": false}, {"name": "Off"}, {"name": "Soon", "active": false}]})";
    // Turns the short marks into full paths from the scene's root: for index 2, "@P/Label" becomes
    // "Stages/B2/Label". This holds only while the buttons are children of the object "Stages".
    text = replaceAll(text, "@P", "Stages/B" + std::to_string(index));
    text = replaceAll(text, "@I", std::to_string(index));
    text = replaceAll(text, "@ALLOW", b.allowOrNot ? "true" : "false");
    text = replaceAll(text, "@SPECIAL", std::to_string(b.specialCount));
    text = replaceAll(text, "@TROPHY", b.trophy ? "true" : "false");
    // The label goes in last, so marks such as "@P" inside a label stay as they are.
    return replaceAll(text, "@LABEL", b.label);
}

// A button on the menu panels bound to an operation of MenuManager.
inline std::string menuButton(const std::string& name, const std::string& operation) {
    // The button's name and its operation are separate: "LanguageUp" runs ChangeLanguageUP. Names
    // may repeat between panels, as "Back" does under Settings and Stages, so a test needs the
    // panel in the path.
    return R"({"name": ")" + name +
           R"(", "components": [{"type": "UiButton", "targetObject": "MenuManager", )"
           R"("targetComponent": "MenuManager", "operation": ")" +
           operation + R"("}]})";
}

// The menu scene in small: the persistent owners with their two menu sounds, the three panels
// with their buttons, the settings widgets, the star counters, the bronze trophy, the cover, the
// error panel with its two retry buttons, the trophy panel, the stage buttons, the music and the
// widget holder tagged "ReferenceTag". Every label starts with the scene text "?" in "SceneFont".
inline std::string menuSceneText(const std::vector<StageButton>& stages, bool withHolder = true) {
    std::string buttons, list;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        // The objects and the list of their paths grow in the same pass, which keeps them in one
        // order. Two stages give the list "Stages/B0", "Stages/B1"; the separator comes before
        // each entry except the first.
        buttons += (i ? ",\n" : "") + stageButtonText(stages[i], int(i));
        list += std::string(i ? ", " : "") + "\"Stages/B" + std::to_string(i) + "\"";
    }
    // DataManager and ReferenceSave refer to the same widgets under field names that differ only
    // in their ending, so the pairs are written once with '@' where the ending goes. No path in
    // here may contain an '@' of its own, since it would be replaced too.
    const std::string refs = R"(
     "Language_Type@": "Settings/LanguageType", "OnAndOff@": "Settings/OnAndOff",
     "Sensitive_Number@": "Settings/SensitiveNumber", "Volume_Number@": "Settings/VolumeNumber",
     "MainMenu@": "Main", "SettingMenu@": "Settings", "StageMenu@": "Stages", "image@": "Cover",
     "Text_StartGame@": "Main/StartGame", "Text_ExitGame@": "Main/ExitGame",
     "Text_Setting@": "Main/Setting", "Text_Language@": "Settings/Language",
     "Text_TilMode@": "Settings/TilMode", "Text_Volume@": "Settings/Volume",
     "Text_Sensitive@": "Settings/Sensitive", "Text_11StageStarCount@": "Counts/Upto25",
     "Text_21StageStarCount@": "Counts/Upto50", "BackgroundSound@": "Music",
     "ErrorControlHere@": "Error", "All_Of_Stage_Manager_Script@": [%LIST%],
     "BronzeStar@": "Bronze/Star", "BronzeNum@": "Bronze/Num", "BronzeTrophy@": "Bronze/Trophy",
     "BronzeUserName@": "Bronze/UserName")";
    // Called with "" for DataManager and "1" for ReferenceSave: "MainMenu@" becomes "MainMenu" in
    // one and "MainMenu1" in the other. Each call starts from a fresh copy of refs.
    auto filled = [&](const std::string& suffix) {
        std::string text = refs;
        for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at))
            text.replace(at, 1, suffix), at += suffix.size();
        return text;
    };
    // Starts with the quote that closes the object's name, so it fits only directly behind a name,
    // as the text lambda below uses it.
    const std::string label = R"(", "components": [{"type": "UiText", "text": "?", )"
                              R"("font": "SceneFont"}]})";
    auto text = [&](const std::string& name) { return R"({"name": ")" + name + label; };
    // Without the holder, the ReferenceSave object stays in the scene and only its tag changes to
    // "Untagged", so a search for "ReferenceTag" finds nothing. Of the three panels, Main alone
    // starts active.
    std::string scene =
        R"({"objects": [
  {"name": "Owners", "components": [
     {"type": "DataManager", "_adManager": "Owners", "KoreanAndEnglish": "LatinFont",
      "Chinese": "HanFont", "TicSound": "Owners/Tic", "TouchSound": "Owners/Touch",
      "Text_StarCount": "Counts/Stars", )" +
        filled("") + R"(},
     {"type": "adManager"}],
   "children": [
     {"name": "Tic", "components": [{"type": "SoundSource", "clip": "Tick"}]},
     {"name": "Touch", "components": [{"type": "SoundSource", "clip": "Click"}]}]},
  {"name": "Refs", "tag": ")" +
        std::string(withHolder ? "ReferenceTag" : "Untagged") +
        R"(", "components": [{"type": "ReferenceSave", "StarCount": "Counts/Stars", )" +
        filled("1") + R"(}]},
  {"name": "MenuManager", "components": [{"type": "MenuManager", "BronzePanel": "Trophy/Panel",
     "TrophyWarningText": "Trophy/Warning", "EnglishAndKoreanFont": "LatinFont",
     "ChineseFont": "HanFont", "BlockLayer": "Trophy/Block"}]},
  {"name": "Main", "children": [)" +
        text("StartGame") + ", " + text("ExitGame") + ", " + text("Setting") + ",\n     " +
        menuButton("OpenStage", "OpenStage") + ", " + menuButton("OpenSetting", "OpenSetting") +
        ", " + menuButton("Quit", "QuitGame") + R"(]},
  {"name": "Settings", "active": false, "children": [)" +
        text("LanguageType") + ", " + text("Language") + ", " + text("TilMode") + ", " +
        text("Volume") + ", " + text("Sensitive") + ", " + text("SensitiveNumber") + ", " +
        text("VolumeNumber") + R"(,
     {"name": "OnAndOff", "components": [{"type": "UiImage"}]},
     )" +
        menuButton("VolumeUp", "VolumeUp") + ", " + menuButton("VolumeDown", "VolumeDown") + ", " +
        menuButton("LanguageUp", "ChangeLanguageUP") + ", " +
        menuButton("LanguageDown", "ChangeLanguageDown") + ",\n     " +
        menuButton("SensitiveUp", "SensitiveUp") + ", " +
        menuButton("SensitiveDown", "SensitiveDown") + ", " + menuButton("Mode", "ModeChange") +
        ", " + menuButton("Save", "saveGame") + ", " + menuButton("Back", "BacktoMenu") + R"(]},
  {"name": "Stages", "active": false, "children": [
     )" +
        menuButton("Trophies", "OpenBronze") + ", " + menuButton("Soon", "OpenComingsoon") + ", " +
        menuButton("Back", "BacktoMenu") + ",\n" + buttons + R"(]},
  {"name": "Counts", "children": [{"name": "Stars", "components": [{"type": "UiText"}]},
     {"name": "Upto25", "components": [{"type": "UiText", "text": "scene25"}]},
     {"name": "Upto50", "components": [{"type": "UiText", "text": "scene50"}]}]},
  {"name": "Bronze", "children": [{"name": "Star"}, {"name": "Num"},
     {"name": "Trophy", "components": [{"type": "UiImage", "color": [0.2, 0.2, 0.2, 0.5]}]},
     {"name": "UserName", "components": [{"type": "UiText", "color": [0.9, 0.5, 0.1, 0]}]}]},
  {"name": "Cover", "components": [{"type": "UiImage", "color": [0, 0, 0, 1]}]},
  {"name": "Music", "components": [{"type": "SoundSource", "clip": "MenuMusic", "volume": 0.8,
     "loop": true}]},
  {"name": "Error", "components": [{"type": "ErrorControl", "ErrorImage": "ErrorPanel",
     "BlockLayer": "ErrorBlock", "ErrorButtonForLogin": "ErrorPanel/RetryLoad",
     "ErrorButtonForSetting": "ErrorPanel/RetrySave", "DismissButton": "ErrorPanel/Dismiss"}]},
  {"name": "ErrorBlock", "active": false},
  {"name": "ErrorPanel", "active": false, "children": [
     {"name": "RetryLoad", "components": [{"type": "UiButton", "targetObject": "Error",
        "targetComponent": "ErrorControl", "operation": "LoginRetry_forOpen"}]},
     {"name": "RetrySave", "components": [{"type": "UiButton", "targetObject": "Error",
        "targetComponent": "ErrorControl", "operation": "LoginRetry_forSetting"}]},
     {"name": "Dismiss", "active": false, "components": [{"type": "UiButton",
        "targetObject": "Error", "targetComponent": "ErrorControl", "operation": "Dismiss"}]}]},
  {"name": "Trophy", "children": [{"name": "Panel", "active": false},
     {"name": "Block", "active": false},
     {"name": "Warning", "components": [{"type": "UiText", "text": "?", "font": "SceneFont"}]}]}
]})";
    // Filled in at the end because the mark occurs twice by now, once for each use of refs; both
    // owners get the same list.
    return replaceAll(scene, "%LIST%", list);
}

// The buttons most tests use: stages 1 to 3 (shipped) with the star rule, stage 25 and trophy
// stage 7 (past their series, so never shipped).
inline std::vector<StageButton> usualStages() {
    // Paths follow the position, not the label: stage 25 is "Stages/B3" and trophy stage 7 is
    // "Stages/B4". The entries with a label alone keep the defaults: allowed, count 0, no trophy.
    return {{"1"}, {"2"}, {"3"}, {"25"}, {"7", false, 0, true}};
}

class Menu : public ::testing::Test {
protected:
    // Loads the menu as the application's first scene and runs frames until the sign-in, the
    // first load and the menu update have settled.
    void launch(const std::vector<StageButton>& stages = usualStages(),
                std::string_view name = "Menu") {
        // A failed ASSERT leaves only this helper, not the test that called it; data then stays
        // null while the test body runs on.
        ASSERT_TRUE(h.loadSceneText(menuSceneText(stages), name)) << h.lastError();
        settle();
        data = DataManager::Instance();
        ASSERT_TRUE(data);
    }
    // A fixed number of frames rather than a wait for a condition, so a start-up that takes longer
    // than 20 frames needs a higher number here.
    void settle() { h.step(20); }
    // A stage and back: the hand-over re-binds to the fresh menu and runs the menu update.
    void returnToMenu(const std::vector<StageButton>& stages = usualStages()) {
        // The stage in between holds nothing but a bare object. data is not fetched again on the
        // way back, so it still points to the DataManager that launch found.
        ASSERT_TRUE(h.loadSceneText(R"({"objects": [{"name": "Thing"}]})", "Stage_1"));
        h.step();
        ASSERT_TRUE(h.loadSceneText(menuSceneText(stages), "Menu")) << h.lastError();
        h.step(3);
    }
    // Writes file.dat through the services before the launch, as an earlier run would have.
    void store(const DataSetting& record) {
        // The record passes through ToJson, so a field that ToJson leaves out does not reach the
        // stored file.
        ASSERT_TRUE(h.storeSavedGame("file.dat", record.ToJson()));
    }
    int count(std::string_view text) const { return h.logCount(text); }
    // Any object of the current scene by its path, active or not.
    platform::SceneObject* at(const std::string& path) const {
        // A missing scene or path records a failure with the path and gives null without stopping
        // the test. press and active turn that null into false, while text, image and sound pass
        // it on to the caller.
        platform::SceneObject* o = h.scene() ? h.scene()->findPath(path) : nullptr;
        EXPECT_TRUE(o) << path;
        return o;
    }
    template <class T>
    T* part(const std::string& path) const {
        platform::SceneObject* o = at(path);
        T* t = o ? o->getComponent<T>() : nullptr;
        // A missing object is reported twice, by at and here; an object that lacks the component
        // is reported only here.
        EXPECT_TRUE(t) << path;
        return t;
    }
    // Calls the button's press directly, without a touch. False means that the button is missing,
    // which has already failed the test, or that press itself returned false.
    bool press(const std::string& path) {
        platform::UiButton* button = part<platform::UiButton>(path);
        return button && button->press();
    }
    platform::UiText* text(const std::string& path) const { return part<platform::UiText>(path); }
    platform::UiImage* image(const std::string& path) const {
        return part<platform::UiImage>(path);
    }
    platform::SoundSource* sound(const std::string& path) const {
        return part<platform::SoundSource>(path);
    }
    bool active(const std::string& path) const {
        platform::SceneObject* o = at(path);
        // A misspelt path also gives false, but the test cannot pass on it because at has already
        // recorded the failure.
        return o && o->activeSelf();
    }

    support::Harness h;
    // Borrowed, not owned: the fixture never deletes it. It is null until launch has loaded the
    // scene and settled.
    DataManager* data = nullptr;
};

}  // namespace menu_test
