/*
 * Turns the character's touch of the goal into a stored result and a result menu. onOverlapBegin
 * stops the run, picks the time to show and opens ClearMenu directly or goes through CheckAndSave,
 * which updates the live record first. When the manager cannot store, Try_Reconnect,
 * ExecuteWithDelay and AfterErrorTouch form a loop that goes round until canStore() holds, and
 * then the save and the menu follow. Several steps read StartLine's Timer anew, so they agree only
 * while it stays unchanged after the goal.
 */
#include "Clear.h"

#include <cstdio>
#include <string>
#include <vector>

#include "DataManager.h"
#include "GameManager.h"
#include "Localised.h"
#include "StartLine.h"
#include "adManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace {

std::string fixed2(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", double(value));
    return buffer;
}

void setActive(platform::SceneObject* object, bool active) {
    if (object) object->setActive(active);
}

}  // namespace

void Clear::describe(platform::ComponentTypeBuilder<Clear>& t) {
    t.field("GameClear", &Clear::GameClear);
    t.field("Best_ScoreText", &Clear::Best_ScoreText);
    t.field("startLineScriptHere", &Clear::startLineScriptHere);
    t.field("gameManagerScriptHere", &Clear::gameManagerScriptHere);
    t.field("ClearMenu_OBJ", &Clear::ClearMenu_OBJ);
    t.field("StopMenu_OBJ", &Clear::StopMenu_OBJ);
    t.field("StageNumber", &Clear::StageNumber);
    t.field("ErrorImage", &Clear::ErrorImage);
    t.field("Count_Ani", &Clear::Count_Ani);
    t.field("thisButton", &Clear::thisButton);
    t.field("blockLayerHere", &Clear::blockLayerHere);
    t.field("MovePossible", &Clear::MovePossible);
    t.field("ClearSound", &Clear::ClearSound);
    t.field("starSound", &Clear::starSound);
    t.field("StarAudioClip_1", &Clear::StarAudioClip_1);
    t.field("StarAudioClip_2", &Clear::StarAudioClip_2);
    t.field("StarAudioClip_3", &Clear::StarAudioClip_3);
    t.field("TicSound", &Clear::TicSound);
    t.field("TouchSound", &Clear::TouchSound);
    t.field("EnglishAndKorean", &Clear::EnglishAndKorean);
    t.field("Chinese", &Clear::Chinese);
    t.field("PauseImage_2", &Clear::PauseImage_2);
    t.field("Gold", &Clear::Gold);
    t.field("Silver", &Clear::Silver);
    t.field("bannerAdsHere", &Clear::bannerAdsHere);
    t.field("StartImage_2", &Clear::StartImage_2);
    t.field("StartImage_3", &Clear::StartImage_3);
    t.field("StartImage_Black", &Clear::StartImage_Black);
    t.field("StartImage_Yellow", &Clear::StartImage_Yellow);
    t.field("ClearParticle", &Clear::ClearParticle);
    t.field("PropellerScript_1", &Clear::PropellerScript_1);
    t.field("CharacterBody", &Clear::CharacterBody);
    t.field("TrophyMode", &Clear::TrophyMode);
    t.operation("ClearMenu", &Clear::ClearMenu);
    t.operation("Try_Reconnect", &Clear::Try_Reconnect);
    t.operation("AfterErrorTouch", &Clear::AfterErrorTouch);
}

void Clear::onStart() {
    bannerAdsHere = adManager::_instance();
    MovePossible = 1;
    DataManager::ApplyVolumeSetting(TouchSound.get());
    DataManager::ApplyVolumeSetting(TicSound.get());
    DataManager::ApplyVolumeSetting(ClearSound.get());
    DataManager::ApplyVolumeSetting(starSound.get());
}

void Clear::onOverlapBegin(const platform::Overlap& overlap) {
    // GameClear lets the goal count once per run: further overlaps are ignored until it is false
    // again.
    if (!overlap.other || !overlap.other->compareTag("mainBody") || GameClear) return;
    if (startLineScriptHere) startLineScriptHere->GameStart = false;
    GameClear = true;
    ++clearCount_;
    lastStars_ = starBand(startLineScriptHere ? startLineScriptHere->Timer : 0.0f);

    DataManager* data = DataManager::Instance();
    // Stages count from 1 and the lists from 0, so stage 5 keeps its time and stars at index 4.
    const int i = StageNumber - 1;
    // Entry StageNumber of stageList is written too, hence the stricter upper bound.
    if (!data || i < 0 || StageNumber >= DataSetting::StageCount) {
        log().warning("Clear: no save record entry for stage " + std::to_string(StageNumber));
        ClearMenu();
        return;
    }
    DataSetting& record = data->dataSetting;
    const float T = startLineScriptHere ? startLineScriptHere->Timer : 0.0f;
    const float B = TrophyMode ? record.TrophyStageBestTime[i] : record.stageBestTime[i];
    // A stored 0 means no time yet, so a first clear is a record even with 0 left. More time left
    // is better: against a stored 12.0, 15.5 is a record and 10.0 is not.
    const bool newRecord = T > B || B == 0.0f;

    // Localised::row picks the entry, so the order here has to match its rows.
    static const char* const prefixes[] = {"Best Score - ", "최고기록 - ", "最佳纪录 - ",
                                           "最佳紀錄 - "};
    const int language = record.languageSetting;
    const std::string* font = Localised::fontFor(language, EnglishAndKorean, Chinese);
    if (Best_ScoreText && font) {
        Best_ScoreText->setFont(*font);
        Best_ScoreText->setText(prefixes[Localised::row(language)] + fixed2(newRecord ? T : B));
    }

    if (newRecord)
        CheckAndSave();
    else
        ClearMenu();
}

// Relies on onOverlapBegin having checked the manager and the stage index. The live record changes
// before the store is tried, so a missing sign-in only delays the save.
void Clear::CheckAndSave() {
    DataManager* data = DataManager::Instance();
    DataSetting& record = data->dataSetting;
    const int i = StageNumber - 1;
    const float T = startLineScriptHere ? startLineScriptHere->Timer : 0.0f;
    std::vector<float>& times = TrophyMode ? record.TrophyStageBestTime : record.stageBestTime;
    std::vector<int>& stars = TrophyMode ? record.TrophyStageStarCount : record.stageStarCount;

    if (times[i] > 0.0f) {
        if (T > times[i]) times[i] = T;
    } else {
        times[i] = T;
        // Opens the entry after this stage's own: a first clear of stage 5 sets stageList[5].
        // Trophy runs leave the list alone.
        if (!TrophyMode) record.stageList[StageNumber] = true;
    }

    const int band = starBand(T);
    // Stars only go up, and the star sound marks a gain: with 2 stored, a clear worth 3 stores 3
    // and plays the third clip, while one worth 2 changes nothing.
    if (stars[i] < band) {
        stars[i] = band;
        if (starSound) {
            const std::string& clip =
                band == 3 ? StarAudioClip_3 : (band == 2 ? StarAudioClip_2 : StarAudioClip_1);
            starSound->setClip(clip);
            GameManager::PlayEffect(gameManagerScriptHere.get(), starSound.get());
        }
    }

    if (data->canStore()) {
        data->SaveData();
        ClearMenu();
    } else {
        // ClearMenu is put off on this path, so the pause menu is hidden and movement stopped here
        // instead.
        setActive(StopMenu_OBJ.get(), false);
        MovePossible = 0;
        setActive(blockLayerHere.get(), true);
        Try_Reconnect();
    }
}

// Gold is tested first, so Silver has to lie below it for two stars to be possible. With Gold 30
// and Silver 15, 30 gives 3, 20 gives 2 and 14.9 gives 1; a clear never earns 0.
int Clear::starBand(float remaining) const {
    return remaining >= Gold ? 3 : (remaining >= Silver ? 2 : 1);
}

void Clear::ClearMenu() {
    if (bannerAdsHere) bannerAdsHere->ShowBannerAD();
    const float T = startLineScriptHere ? startLineScriptHere->Timer : 0.0f;
    // The same limits as starBand, shown by darkening: two stars darken StartImage_3, one star
    // StartImage_2 as well, and three leave both as they are.
    if (T < Gold && T >= Silver) {
        if (StartImage_3) StartImage_3->setSprite(StartImage_Black);
    } else if (T < Silver) {
        if (StartImage_3) StartImage_3->setSprite(StartImage_Black);
        if (StartImage_2) StartImage_2->setSprite(StartImage_Black);
    }
    if (PauseImage_2) PauseImage_2->setEnabled(false);
    if (gameManagerScriptHere) gameManagerScriptHere->MenuChecker = true;
    setActive(StopMenu_OBJ.get(), false);
    setActive(ClearMenu_OBJ.get(), true);
    GameManager::PlayEffect(gameManagerScriptHere.get(), ClearSound.get());
    if (ClearParticle) ClearParticle->play();
    MovePossible = 0;
    if (CharacterBody) CharacterBody->setVelocity({0.0f, 0.0f});
    if (PropellerScript_1) PropellerScript_1->setEnabled(false);
}

// One round of the error panel. The sign-in's answer is not awaited here; AfterErrorTouch asks
// canStore() once the player presses the button.
void Clear::Try_Reconnect() {
    if (DataManager* data = DataManager::Instance()) data->Cloud_Login();
    if (TicSound) TicSound->play();
    setActive(ErrorImage.get(), true);
    if (Count_Ani) Count_Ani->play("Error_Animation", 0, 0.0f);
    startRoutine(ExecuteWithDelay());
}

platform::Routine Clear::ExecuteWithDelay() {
    co_await platform::seconds(3.5);
    // Says only that the 3.5 seconds are over, not that the sign-in worked.
    loginChecker = true;
    if (thisButton) thisButton->setEnabled(true);
}

void Clear::AfterErrorTouch() {
    if (!loginChecker) return;
    // Disarmed before anything else, so a second press in the same round does nothing;
    // Try_Reconnect arms the button again after its wait.
    loginChecker = false;
    GameManager::PlayEffect(gameManagerScriptHere.get(), TouchSound.get());
    if (thisButton) thisButton->setEnabled(false);
    DataManager* data = DataManager::Instance();
    if (!data || !data->canStore()) {
        Try_Reconnect();
        return;
    }
    // CheckAndSave already put the time and stars in the record, so only the write is left to do.
    data->SaveData();
    ClearMenu();
    setActive(ErrorImage.get(), false);
    setActive(blockLayerHere.get(), false);
}
