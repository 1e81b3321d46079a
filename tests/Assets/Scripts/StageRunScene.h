/*
 * Builds a complete small stage as JSON text and loads it into a test harness, so that tests drive
 * the real run components without a scene file. A test's chosen values are written into
 * placeholders in the text, the harness loads the result, one frame starts the components, and the
 * fixture then keeps pointers to the ones tests use most. Everything in the fixture depends on
 * load() having succeeded first. The text builder also stands alone, for fixtures that set up a
 * harness of their own.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Clear.h"
#include "DataManager.h"
#include "GameManager.h"
#include "GameOverZone.h"
#include "PlayerControl.h"
#include "StartLine.h"
#include "adManager.h"
#include "platform/anim/Animator.h"
#include "platform/app/Engine.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/Body.h"
#include "platform/physics/CircleCollider.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "support/Harness.h"

namespace stage_run_test {

// The values a test may change before the stage scene is built.
struct StageValues {
    // Tests fill this with designated initialisers such as {.startTimer = 60, .gold = 40}. These
    // must follow the order of declaration, and they need the struct to stay an aggregate, so
    // reordering the fields or adding a constructor stops callers from compiling.
    float startTimer = 60.0f;
    // Gold and silver are compared with the time left at the goal, not the time used, so the
    // better medal has the larger number.
    float gold = 40.0f;
    float silver = 20.0f;
    // Written into both the GameManager and the Clear component, so the two agree. The loaded
    // scene is still named Stage_1 whatever number stands here.
    int stageNumber = 1;
    bool trophyMode = false;
    bool notAllow = false;
    int specialNumber = 0;
};

// Replaces each occurrence of the key, working on its own copy of the text. The key must not be
// empty: an empty key matches at every position, and with a non-empty value the text would grow
// without end.
inline std::string replaceAll(std::string text, const std::string& key, const std::string& value) {
    // The search goes on behind the inserted value, so a value that contains the key is not
    // replaced again.
    for (std::size_t at = text.find(key); at != std::string::npos;
         at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

// A small stage: the start zone around the character at the origin, the goal at (20, 0), two
// walls, a moving crusher and a lion parked far away, the menus, sounds and widgets the run
// components refer to, and a SettingManager. The character floats (no gravity) so tests place it by
// moving it.
inline std::string stageSceneText(const StageValues& v) {
    // Components name each other by object path, and one path can serve fields of different types:
    // MainBody stands for the player's body, its control script and its collider. Renaming or
    // moving an object therefore means changing each path that leads to it, here and in the tests.
    // The @ markers stand without quotes because they become JSON numbers, booleans or whole
    // objects. A closing parenthesis directly followed by a double quote would end this raw string
    // early, which matters when placing an @LABEL(...) entry.
    std::string text = R"({"objects": [
  {"name": "GameManager", "components": [{"type": "GameManager", "StageNumber": @STAGE,
     "NotAllow": @NOTALLOW, "SpecialNumber": @SPECIAL,
     "StopMenu": "Menus/Stop", "ClearMenu": "Menus/Result", "BackgroundMusic": "Sounds/Music",
     "TouchSound": "Sounds/GmTouch", "TicSound": "Sounds/GmTic", "PauseImage": "Ui/Pause",
     "Pause_Restart": "Ui/PauseRestart", "Pause_QuitGame": "Ui/PauseQuit",
     "Pause_Resume": "Ui/PauseResume", "Clear_Restart": "Ui/ClearRestart",
     "Clear_QuitGame": "Ui/ClearQuit", "Clear_NextStage": "Ui/ClearNext",
     "Error_Main": "Ui/ErrorMain", "Error_Sub": "Ui/ErrorSub",
     "Error_Description": "Ui/ErrorDescription", "Error_Gray_Text": "Ui/ErrorGray",
     "EnglishAndKorean": "LatinFont", "Chinese": "HanFont",
     "On_Image": "Ui/SoundOn", "Off_Image": "Ui/SoundOff", "StageAlarm_Text": "Ui/Alarm",
     "BlockLayer": "Menus/Block", "EnglishHowTo": "HowTo/English", "KoreanHowTo": "HowTo/Korean",
     "ChineseHowTo": "HowTo/Chinese"}]},
  {"name": "Settings", "components": [{"type": "SettingManager", "gameManager": "GameManager",
     "startLine": "StartZone"}]},
  {"name": "Menus", "children": [
     {"name": "Stop", "active": false}, {"name": "Result", "active": false},
     {"name": "Block"}, {"name": "Error", "active": false},
     {"name": "ClearBlock", "active": false}]},
  {"name": "HowTo", "children": [
     {"name": "English", "active": false}, {"name": "Korean", "active": false},
     {"name": "Chinese", "active": false}]},
  {"name": "Sounds", "children": [
     {"name": "Music",
      "components": [{"type": "SoundSource", "clip": "StageMusic", "volume": 0.8}]},
     {"name": "GmTouch", "components": [{"type": "SoundSource", "clip": "Click"}]},
     {"name": "GmTic", "components": [{"type": "SoundSource", "clip": "Tick"}]},
     {"name": "LineTouch", "components": [{"type": "SoundSource", "clip": "Click"}]},
     {"name": "TimerWarning",
      "components": [{"type": "SoundSource", "clip": "TimerWarning"}]},
     {"name": "Lose", "components": [{"type": "SoundSource", "clip": "TimeOver"}]},
     {"name": "Fanfare", "components": [{"type": "SoundSource", "clip": "GoalFanfare"}]},
     {"name": "Star", "components": [{"type": "SoundSource", "clip": ""}]},
     {"name": "ClearTic", "components": [{"type": "SoundSource", "clip": "Tick"}]},
     {"name": "ClearTouch", "components": [{"type": "SoundSource", "clip": "Click"}]}]},
  {"name": "Ui", "children": [
     {"name": "Timer", "components": [{"type": "UiRect", "offset": [10, 20]},
        {"type": "UiText", "text": "?"}, {"type": "Animator", "controller": ""}]},
     {"name": "Pause", "components": [{"type": "UiImage"}]},
     @LABEL(PauseRestart),
     @LABEL(PauseQuit),
     @LABEL(PauseResume),
     @LABEL(ClearRestart),
     @LABEL(ClearQuit),
     @LABEL(ClearNext),
     @LABEL(ErrorMain),
     @LABEL(ErrorSub),
     @LABEL(ErrorDescription),
     @LABEL(ErrorGray),
     {"name": "Alarm", "components": [{"type": "UiText", "text": "scene"}]},
     @LABEL(Best),
     {"name": "SoundOn"}, {"name": "SoundOff", "active": false},
     {"name": "ClearPause", "components": [{"type": "UiImage"}]},
     {"name": "Star2", "components": [{"type": "UiImage", "sprite": "Star"}]},
     {"name": "Star3", "components": [{"type": "UiImage", "sprite": "Star"}]},
     {"name": "ErrorButton", "components": [{"type": "UiButton", "enabled": false}]}]},
  {"name": "Flag", "position": [0, 0]},
  {"name": "StartZone", "components": [
     {"type": "BoxCollider", "isTrigger": true, "size": [2, 2]},
     {"type": "StartLine", "Player": "MainBody", "PlayerRigidBody": "MainBody",
      "StopMenu": "Menus/Stop", "ClearMenu": "Menus/Result", "ClearScriptHere": "Goal",
      "gameManagerScriptHere": "GameManager", "timerText": "Ui/Timer", "timerPosition": "Ui/Timer",
      "TimerAnimation": "Ui/Timer", "flagPos": "Flag", "TouchSound": "Sounds/LineTouch",
      "TimerSound": "Sounds/TimerWarning", "LoseSound": "Sounds/Lose", "StartTimer": @START,
      "PauseImage_1": "Ui/Pause", "ControlScript": "MainBody", "PlayerCollider": "MainBody",
      "gameOverZone": "MainBody/DeadZone"}]},
  {"name": "Goal", "position": [20, 0], "components": [
     {"type": "BoxCollider", "isTrigger": true, "size": [2, 2]},
     {"type": "Clear", "Best_ScoreText": "Ui/Best", "startLineScriptHere": "StartZone",
      "gameManagerScriptHere": "GameManager", "ClearMenu_OBJ": "Menus/Result",
      "StopMenu_OBJ": "Menus/Stop", "StageNumber": @STAGE, "ErrorImage": "Menus/Error",
      "thisButton": "Ui/ErrorButton", "blockLayerHere": "Menus/ClearBlock",
      "ClearSound": "Sounds/Fanfare", "starSound": "Sounds/Star", "StarAudioClip_1": "Star_1",
      "StarAudioClip_2": "Star_2", "StarAudioClip_3": "Star_3", "TicSound": "Sounds/ClearTic",
      "TouchSound": "Sounds/ClearTouch", "EnglishAndKorean": "LatinFont", "Chinese": "HanFont",
      "PauseImage_2": "Ui/ClearPause", "Gold": @GOLD, "Silver": @SILVER,
      "StartImage_2": "Ui/Star2", "StartImage_3": "Ui/Star3", "StartImage_Black": "StarBlack",
      "StartImage_Yellow": "Star", "CharacterBody": "MainBody", "TrophyMode": @TROPHY}]},
  {"name": "MainBody", "tag": "mainBody", "components": [
     {"type": "Body", "gravityScale": 0},
     {"type": "CircleCollider", "radius": 0.3},
     {"type": "PlayerControl", "enabled": false, "StartLineScripthere": "StartZone",
      "GameManagerScriptHere": "GameManager", "ClearScripthere": "Goal",
      "GameOverZoneScriptHere": "MainBody/DeadZone", "BodyCollider": "MainBody"}],
   "children": [
     {"name": "DeadZone", "components": [
        {"type": "CircleCollider", "isTrigger": true, "radius": 0.5},
        {"type": "GameOverZone", "playerControl": "MainBody", "deadzone": "MainBody/DeadZone",
         "startLineScriptHere": "StartZone"}]}]},
  {"name": "WallA", "tag": "wall", "position": [100, 0],
   "components": [{"type": "BoxCollider", "size": [1, 1]}]},
  {"name": "WallB", "tag": "iron", "position": [100, 10],
   "components": [{"type": "BoxCollider", "size": [1, 1]}]},
  {"name": "Crusher", "tag": "train", "position": [100, 30],
   "components": [{"type": "Body", "gravityScale": 0}, {"type": "BoxCollider", "size": [1, 1]}]},
  {"name": "Lion", "tag": "lion", "position": [100, 20],
   "components": [{"type": "BoxCollider", "size": [1, 1]}]}
]})";
    // std::to_string writes a float with six decimals, so 60 becomes 60.000000, and a value below
    // half a millionth turns into zero.
    auto number = [](float f) { return std::to_string(f); };
    // Every label starts with a scene text and font of its own, so tests see what changed.
    const std::string label = R"(", "components": [{"type": "UiText", "text": "scene", )"
                              R"("font": "SceneFont"}]})";
    // Each pass replaces the first label marker still in the text. The search can start from the
    // beginning again because the inserted object contains no marker, so one fewer is left each
    // time.
    for (std::size_t at = text.find("@LABEL("); at != std::string::npos;
         at = text.find("@LABEL(")) {
        // The marker's opening part is 7 characters long. For @LABEL(Best) found at position 0,
        // the closing parenthesis is at 11, the name is the 4 characters from position 7, and the
        // 12 characters of the whole marker are replaced by an object named Best.
        const std::size_t end = text.find(')', at);
        const std::string name = text.substr(at + 7, end - at - 7);
        text.replace(at, end + 1 - at, R"({"name": ")" + name + label);
    }
    // No marker is the beginning of another, so these replacements can run in any order. A new
    // marker must keep to that, or the shorter one would eat into the longer. A marker left
    // without a replacement is not valid JSON.
    text = replaceAll(text, "@STAGE", std::to_string(v.stageNumber));
    text = replaceAll(text, "@NOTALLOW", v.notAllow ? "true" : "false");
    text = replaceAll(text, "@SPECIAL", std::to_string(v.specialNumber));
    text = replaceAll(text, "@START", number(v.startTimer));
    text = replaceAll(text, "@GOLD", number(v.gold));
    text = replaceAll(text, "@SILVER", number(v.silver));
    text = replaceAll(text, "@TROPHY", v.trophyMode ? "true" : "false");
    return text;
}

// A harness with the stage loaded and started (one frame run).
class StageRun : public ::testing::Test {
protected:
    // `beforeStart` runs once the scene is live and the persistent owners exist, before any
    // component has started (the place to change the save record a scene start reads).
    void load(const StageValues& values = {},
              const std::function<void(DataManager&)>& beforeStart = {}) {
        // A fatal assertion leaves only this function, and the calling test carries on, so the
        // first failure reported from here is the one to look at. It is also why load() has to
        // return void.
        ASSERT_TRUE(h.loadSceneText(stageSceneText(values), "Stage_1")) << h.lastError();
        // Without a DataManager the callback is skipped silently here; the check of the pointers
        // at the end then fails the test.
        if (beforeStart && DataManager::Instance()) beforeStart(*DataManager::Instance());
        h.step();
        // Looked up again at each load, because a test may load several stages one after another.
        // A pointer a test took for itself before a second load must not be used after it.
        line = h.component<StartLine>("StartZone");
        goal = h.component<Clear>("Goal");
        gm = h.component<GameManager>("GameManager");
        zone = h.component<GameOverZone>("MainBody/DeadZone");
        player = h.component<PlayerControl>("MainBody");
        body = h.component<platform::Body>("MainBody");
        timerText = h.component<platform::UiText>("Ui/Timer");
        // These two are reached through their own static accessors, since the scene text has no
        // object for them.
        data = DataManager::Instance();
        ads = adManager::_instance();
        ASSERT_TRUE(line && goal && gm && zone && player && body && data && ads);
    }
    // Puts the character somewhere at once (the body follows at the next step) and runs a frame.
    void moveCharacter(platform::Vec2 to, int frames = 1) {
        // The result of find() is used unchecked, so the stage must be loaded. Setting the
        // position is a jump, and z is always put back to 0.
        h.find("MainBody")->setPosition({to.x, to.y, 0.0f});
        h.step(frames);
    }
    // x = 5 is clear of the start zone, which is 2 wide around the origin, and well short of the
    // goal at 20. After these two frames the run has started and its timer is counting, which
    // tests rely on when they set the timer next.
    void leaveStart() { moveCharacter({5.0f, 0.0f}, 2); }
    // Takes the object's name below Sounds, not the clip's: "Lose" finds the source that plays the
    // clip TimeOver.
    platform::SoundSource* sound(const char* name) const {
        return h.component<platform::SoundSource>(std::string("Sounds/") + name);
    }

    // GoogleTest makes a new fixture object for each test, so each one begins with its own harness
    // and no scene loaded.
    support::Harness h;
    // These pointers own nothing. They are null until load() fills them, and those to scene
    // components hold only as long as the loaded scene does, so a test that moves on to another
    // scene has to look its components up again.
    StartLine* line = nullptr;
    Clear* goal = nullptr;
    GameManager* gm = nullptr;
    GameOverZone* zone = nullptr;
    PlayerControl* player = nullptr;
    platform::Body* body = nullptr;
    platform::UiText* timerText = nullptr;
    DataManager* data = nullptr;
    adManager* ads = nullptr;
};

}  // namespace stage_run_test
