/*
 * Keeps a stage's interface in step with two pieces of state: MenuChecker, which says a menu
 * covers the stage, and the engine's time scale, which is 0 only while paused. Start-up fills in
 * the texts and saves the music's volume; after that, button operations, the back key and focus
 * changes drive it. Pausing sets both pieces of state and resuming clears them. Leaving the stage
 * first asks adManager whether an interstitial comes before the scene change, and loads the scene
 * here only if none does. A failed menu load then uses the time scale saved on quitting to restore
 * the stage.
 */
#include "GameManager.h"

#include <string>
#include <utility>

#include "DataManager.h"
#include "Localised.h"
#include "adManager.h"
#include "platform/anim/Animator.h"
#include "platform/app/Engine.h"
#include "platform/audio/SoundSource.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace {

// One row per language code 1 to 4.
struct MenuTexts {
    const char* pauseQuit;
    const char* pauseRestart;
    const char* pauseResume;
    const char* clearNext;
    const char* clearQuit;
    const char* clearRestart;
    const char* errorMain;
    const char* errorSub;
    const char* errorDescription;
    const char* errorGray;
};

// Localised::row picks the row, so the order is fixed: English, Korean, Simplified Chinese,
// Traditional Chinese. The two message tables below and the howTo array in onStart follow the same
// order and must change together with this one.
const MenuTexts menuTexts[4] = {
    {"    QUIT    ", "RESTART", "RESUME", "NEXT STAGE", "     QUIT     ", "     RETRY     ",
     "NETWORK", "ERROR!!", "It seems that your internet connection is not right...",
     "Touch anywhere to retry"},
    {"   나가기   ", " 다시시작 ", " 계속하기 ", "다음 스테이지", "   나가기   ", "   재도전   ",
     "네트워크", "오류가 발생했습니다", "인터넷 환경을 확인하신 뒤 다시 시도해 주세요",
     "빈곳을 터치하면 연결을 재시도 합니다"},
    {"返回菜单", "重新开始", "继续游戏", "下个关卡", "返回菜单", "重新开始", "网络连接", "已断开",
     "请确认网络环境后重试", "点击空处以重新连接"},
    {"返回菜單", "重新開始", "繼續遊戲", "下個關卡", "返回菜單", "重新開始", "網絡連接", "已斷開",
     "請確認網絡環境後重試", "點擊空處以重新連接"},
};

const char* const thankYouTexts[4] = {
    "Thank you for playing! Please wait for next update!!",
    "플레이 해주셔서 감사합니다!! 다음 업데이트를 기다려주세요!",
    "感谢您的游玩! 请等待下个更新!!",
    "感謝您的遊玩! 請等待下個更新!!",
};

const char* const moreStarsTexts[4] = {
    "You need more stars to unlock the next stage!",
    "다음 스테이지로 가기위해 더 많은 별을 모아주세요",
    "需要收集更多的金星才能进行下个关卡",
    "需要收集更多的金星才能進行下個關卡",
};

// References a scene leaves unset are skipped, so a stage without some panel still runs.
void setActive(platform::SceneObject* object, bool active) {
    if (object) object->setActive(active);
}

void setText(platform::UiText* text, const char* value) {
    if (text) text->setText(value);
}

// A stage can run without an ad manager, so the instance is tested at each use.
void hideBanner() {
    if (adManager* ads = adManager::_instance()) ads->HideBannerAd();
}

}  // namespace

// This initialiser takes precedence over the default in the header, so a new last stage has to be
// entered here.
GameManager::GameManager() : unlockedStage(24) {}

void GameManager::describe(platform::ComponentTypeBuilder<GameManager>& t) {
    t.field("StopMenu", &GameManager::StopMenu);
    t.field("ClearMenu", &GameManager::ClearMenu);
    t.field("StageNumber", &GameManager::StageNumber);
    t.field("NotAllow", &GameManager::NotAllow);
    t.field("SpecialNumber", &GameManager::SpecialNumber);
    t.field("MenuChecker", &GameManager::MenuChecker);
    t.field("BackgroundMusic", &GameManager::BackgroundMusic);
    t.field("TouchSound", &GameManager::TouchSound);
    t.field("TicSound", &GameManager::TicSound);
    t.field("PauseImage", &GameManager::PauseImage);
    t.field("Pause_Restart", &GameManager::Pause_Restart);
    t.field("Pause_QuitGame", &GameManager::Pause_QuitGame);
    t.field("Pause_Resume", &GameManager::Pause_Resume);
    t.field("Clear_Restart", &GameManager::Clear_Restart);
    t.field("Clear_QuitGame", &GameManager::Clear_QuitGame);
    t.field("Clear_NextStage", &GameManager::Clear_NextStage);
    t.field("Error_Main", &GameManager::Error_Main);
    t.field("Error_Sub", &GameManager::Error_Sub);
    t.field("Error_Description", &GameManager::Error_Description);
    t.field("Error_Gray_Text", &GameManager::Error_Gray_Text);
    t.field("EnglishAndKorean", &GameManager::EnglishAndKorean);
    t.field("Chinese", &GameManager::Chinese);
    t.field("On_Image", &GameManager::On_Image);
    t.field("Off_Image", &GameManager::Off_Image);
    t.field("StageAlarm_Ani", &GameManager::StageAlarm_Ani);
    t.field("StageAlarm_Text", &GameManager::StageAlarm_Text);
    t.field("BlockLayer", &GameManager::BlockLayer);
    t.field("Sound_On_Off", &GameManager::Sound_On_Off);
    t.field("EnglishHowTo", &GameManager::EnglishHowTo);
    t.field("KoreanHowTo", &GameManager::KoreanHowTo);
    t.field("ChineseHowTo", &GameManager::ChineseHowTo);
    t.field("TraditionalHowTo", &GameManager::TraditionalHowTo);
    t.field("SceneNumberForAD", &GameManager::SceneNumberForAD);
    t.operation("PauseGame", &GameManager::PauseGame);
    t.operation("ResumeGame", &GameManager::ResumeGame);
    t.operation("ExittoMainMenu", &GameManager::ExittoMainMenu);
    t.operation("SoundOnAndOff", &GameManager::SoundOnAndOff);
    t.operation("NextStageButton", &GameManager::NextStageButton);
    t.operation("NextStage_Trophy", &GameManager::NextStage_Trophy);
}

// Sound_On_Off is 1 or 0, so while the sound is on the stored volume stays the same however often
// the effect plays.
void GameManager::PlayEffect(platform::SoundSource* source) const {
    if (!source) return;
    source->setVolume(source->volume() * float(Sound_On_Off));
    source->play();
}

void GameManager::PlayEffect(const GameManager* gameManager, platform::SoundSource* source) {
    if (!source) return;
    if (gameManager) {
        gameManager->PlayEffect(source);
        return;
    }
    source->play();
}

void GameManager::onStart() {
    // PauseGame does nothing while a menu covers the stage, so a result or a game over stays.
    engine().onFocusChanged(this, [this](bool hasFocus) {
        if (!hasFocus) PauseGame();
    });
    engine().onSceneLoadFailed(this, [this](const std::string& name, const std::string&) {
        // Failures of other scenes are reported here too; only the menu has a quit to undo.
        if (name == "Menu") MenuLoadFailed();
    });
    setActive(BlockLayer.get(), false);
    // Both are described fields, so values set in the scene are overwritten: a stage starts with
    // sound on and no menu open.
    Sound_On_Off = 1;
    MenuChecker = false;
    if (BackgroundMusic) {
        // Saved before scaling, because SoundOnAndOff scales from it again. Scaling the current
        // volume instead would compound: at half volume, 0.8 would become 0.4 and then 0.2.
        OriginalSound = BackgroundMusic->volume();
        BackgroundMusic->setVolume(
            DataManager::ScaleByVolume(OriginalSound, DataManager::SoundKind::Music));
    }
    DataManager::ApplyVolumeSetting(TouchSound.get());
    DataManager::ApplyVolumeSetting(TicSound.get());

    const int language = Localised::languageCode();
    const std::string* font = Localised::fontFor(language, EnglishAndKorean, Chinese);
    // A language without a font keeps the scene's texts and gets no how-to panel. The row below is
    // used as an index without a check, so this return has to come first.
    if (!font) return;
    // Only the pause and clear labels change font; the four error labels get new texts but keep
    // the font they have.
    for (platform::UiText* label :
         {Pause_QuitGame.get(), Pause_Restart.get(), Pause_Resume.get(), Clear_NextStage.get(),
          Clear_QuitGame.get(), Clear_Restart.get()})
        if (label) label->setFont(*font);
    const int row = Localised::row(language);
    const MenuTexts& texts = menuTexts[row];
    setText(Pause_QuitGame.get(), texts.pauseQuit);
    setText(Pause_Restart.get(), texts.pauseRestart);
    setText(Pause_Resume.get(), texts.pauseResume);
    setText(Clear_NextStage.get(), texts.clearNext);
    setText(Clear_QuitGame.get(), texts.clearQuit);
    setText(Clear_Restart.get(), texts.clearRestart);
    setText(Error_Main.get(), texts.errorMain);
    setText(Error_Sub.get(), texts.errorSub);
    setText(Error_Description.get(), texts.errorDescription);
    setText(Error_Gray_Text.get(), texts.errorGray);
    platform::SceneObject* howTo[4] = {EnglishHowTo.get(), KoreanHowTo.get(), ChineseHowTo.get(),
                                       TraditionalHowTo.get()};
    // Only the chosen panel is switched on and none is switched off, so the scene must start with
    // all four inactive.
    setActive(howTo[row], true);
}

void GameManager::onFrame() {
    if (!engine().input().backPressed()) return;
    // While a result or game-over menu is up this is false, and PauseGame then returns at once, so
    // the back key does nothing there.
    if (pauseMenuOpen())
        ResumeGame();
    else
        PauseGame();
}

bool GameManager::pauseMenuOpen() const {
    // The other menus set MenuChecker but leave the time running.
    if (!MenuChecker || engine().time().timeScale() != 0.0f) return false;
    // Without a StopMenu, the flag and the stopped time alone decide.
    return !StopMenu || StopMenu->activeSelf();
}

void GameManager::PauseGame() {
    // Also makes a repeated call harmless, such as losing focus while already paused: no second
    // sound or banner request.
    if (MenuChecker) return;
    PlayEffect(TicSound.get());
    if (adManager* ads = adManager::_instance()) ads->ShowBannerAD();
    MenuChecker = true;
    engine().time().setTimeScale(0.0f);
    setActive(StopMenu.get(), true);
    if (PauseImage) PauseImage->setEnabled(false);
}

void GameManager::ResumeGame() {
    PlayEffect(TouchSound.get());
    hideBanner();
    // Sets 1 rather than an earlier value, so a stage that ran at another scale would not get it
    // back.
    engine().time().setTimeScale(1.0f);
    setActive(StopMenu.get(), false);
    MenuChecker = false;
    if (PauseImage) PauseImage->setEnabled(true);
}

void GameManager::ExittoMainMenu() {
    PlayEffect(TouchSound.get());
    // Must be read before the scale is set to 1 below, or a failed load could not tell a paused
    // stage from a running one.
    timeScaleBeforeExit_ = engine().time().timeScale();
    // When this returns true the method ends without touching the time scale or the banner.
    if (adManager::interstitialBefore(4, 2)) return;
    engine().time().setTimeScale(1.0f);
    hideBanner();
    engine().loadScene("Menu");
}

void GameManager::MenuLoadFailed() {
    // Empty means no quit is waiting, so a failed menu load that was not asked for here changes
    // nothing.
    if (!timeScaleBeforeExit_) return;
    // The exchange empties the saved value, so one quit is undone at most once. The scale has to
    // be back before pauseMenuOpen is asked, since that tests for 0: after a quit from pause the
    // scale goes 0, 1, 0 and the banner returns.
    engine().time().setTimeScale(*std::exchange(timeScaleBeforeExit_, std::nullopt));
    if (pauseMenuOpen())
        if (adManager* ads = adManager::_instance()) ads->ShowBannerAD();
    log().info("the menu did not load; the stage stays as it was");
}

// Only the music is changed here; effects pick up the multiplier when PlayEffect next plays them.
// The music's volume comes back from OriginalSound, as the source itself then holds 0.
void GameManager::SoundOnAndOff() {
    if (Sound_On_Off == 1) {
        setActive(On_Image.get(), false);
        setActive(Off_Image.get(), true);
        Sound_On_Off = 0;
        if (BackgroundMusic) BackgroundMusic->setVolume(0.0f);
    } else {
        setActive(On_Image.get(), true);
        setActive(Off_Image.get(), false);
        Sound_On_Off = 1;
        if (BackgroundMusic)
            BackgroundMusic->setVolume(
                DataManager::ScaleByVolume(OriginalSound, DataManager::SoundKind::Music));
    }
}

void GameManager::NextStageButton() {
    const int N = StageNumber;
    PlayEffect(TouchSound.get());
    bool passes = true;
    // The star rule holds only in stages that set NotAllow. With N = 5 and SpecialNumber 0, 13.5
    // stars are needed, so 13 fail and 14 pass. Without a DataManager the count is 0.
    if (NotAllow) {
        const DataManager* data = DataManager::Instance();
        const int S = data ? data->dataSetting.starsOfFirstStages(N) : 0;
        // Single precision on purpose: the thresholds are those of N × 2.7f.
        const float needed = float(N) * 2.7f + float(SpecialNumber);
        passes = needed <= float(S);
    }
    if (passes && N < unlockedStage) {
        // Stored before the transition, which loads whatever name this field holds. N = 23 gives
        // "Stage_24", the last one this branch can reach.
        SceneNumberForAD = "Stage_" + std::to_string(N + 1);
        NextStageTransition();
    } else if (passes) {
        ShowStageMessage(true);
    } else {
        // From the last stage on, the thanks appear even when stars are missing, because more
        // stars would open nothing there.
        ShowStageMessage(N >= unlockedStage);
    }
}

// Neither the star rule nor unlockedStage applies here: StageNumber 3 always leads to "Trophy_4".
void GameManager::NextStage_Trophy() {
    PlayEffect(TouchSound.get());
    SceneNumberForAD = "Trophy_" + std::to_string(StageNumber + 1);
    NextStageTransition();
}

void GameManager::ShowStageMessage(bool thankYou) {
    const int row = Localised::row(Localised::languageCode());
    // A language without a row keeps the label's present text, but the animation and the block
    // layer still run.
    if (StageAlarm_Text && row >= 0)
        StageAlarm_Text->setText(thankYou ? thankYouTexts[row] : moreStarsTexts[row]);
    setActive(BlockLayer.get(), true);
    if (StageAlarm_Ani) StageAlarm_Ani->play("PleaseCollectStar", 0);
    startRoutine(TurnOffBlockLyaer());
}

platform::Routine GameManager::TurnOffBlockLyaer() {
    co_await platform::seconds(2.3);
    setActive(BlockLayer.get(), false);
}

void GameManager::NextStageTransition() {
    if (adManager::interstitialBefore(4, 1)) return;
    hideBanner();
    engine().loadScene(SceneNumberForAD);
}
