/*
 * Registers the menu's widget references under string names, so that the scene can fill them in;
 * the class has no other behaviour of its own. The texts, images, menu objects, sound source and
 * scripts are all plain public members that other code reads directly.
 */
#include "ReferenceSave.h"

#include "ErrorControl.h"
#include "StageManager.h"
#include "platform/audio/SoundSource.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

// Each string is spelled exactly like its member, so renaming a member means changing its string
// and whatever scene data uses that name.
void ReferenceSave::describe(platform::ComponentTypeBuilder<ReferenceSave>& t) {
    t.field("Language_Type1", &ReferenceSave::Language_Type1);
    t.field("OnAndOff1", &ReferenceSave::OnAndOff1);
    t.field("Sensitive_Number1", &ReferenceSave::Sensitive_Number1);
    t.field("Volume_Number1", &ReferenceSave::Volume_Number1);
    t.field("MainMenu1", &ReferenceSave::MainMenu1);
    t.field("SettingMenu1", &ReferenceSave::SettingMenu1);
    t.field("StageMenu1", &ReferenceSave::StageMenu1);
    t.field("image1", &ReferenceSave::image1);
    t.field("Text_StartGame1", &ReferenceSave::Text_StartGame1);
    t.field("Text_ExitGame1", &ReferenceSave::Text_ExitGame1);
    t.field("Text_Setting1", &ReferenceSave::Text_Setting1);
    t.field("Text_Language1", &ReferenceSave::Text_Language1);
    t.field("Text_TilMode1", &ReferenceSave::Text_TilMode1);
    t.field("Text_Volume1", &ReferenceSave::Text_Volume1);
    t.field("Text_Sensitive1", &ReferenceSave::Text_Sensitive1);
    // This name lacks the trailing 1 that the other names here carry, apart from the list of stage
    // managers it shares the ending with.
    t.field("StarCount", &ReferenceSave::StarCount);
    t.field("Text_11StageStarCount1", &ReferenceSave::Text_11StageStarCount1);
    t.field("Text_21StageStarCount1", &ReferenceSave::Text_21StageStarCount1);
    t.field("BackgroundSound1", &ReferenceSave::BackgroundSound1);
    t.field("ErrorControlHere1", &ReferenceSave::ErrorControlHere1);
    // The one list here: it holds a reference per stage manager, where the other entries hold a
    // single reference.
    t.field("All_Of_Stage_Manager_Script1", &ReferenceSave::All_Of_Stage_Manager_Script1);
    t.field("BronzeStar1", &ReferenceSave::BronzeStar1);
    t.field("BronzeNum1", &ReferenceSave::BronzeNum1);
    t.field("BronzeTrophy1", &ReferenceSave::BronzeTrophy1);
    t.field("BronzeUserName1", &ReferenceSave::BronzeUserName1);
}
