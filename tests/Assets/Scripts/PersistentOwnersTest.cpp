/*
 * Checks that one DataManager and one adManager exist from the first scene on, survive later loads
 * and win over copies that a scene brings along. A stage must also pass its GameManager and
 * StartLine to the surviving adManager, and without game services saving and signing in only log.
 * Instance pointers and a changed counter tell a kept owner from a new one.
 */
#include <gtest/gtest.h>

#include "DataManager.h"
#include "GameManager.h"
#include "StartLine.h"
#include "adManager.h"
#include "host/PersistentOwners.h"
#include "support/Harness.h"

namespace {

constexpr const char* plainScene = R"({"objects": [{"name": "Thing"}]})";

// The 9 differs from both the 4 of a fresh owner and the 6 the test sets, so taking over the
// scene's value would show.
constexpr const char* sceneWithOwners = R"({"objects": [
  {"name": "Owners",
   "components": [{"type": "DataManager", "AD_Counter": 9}, {"type": "adManager"}]}
]})";

constexpr const char* stageScene = R"({"objects": [
  {"name": "GameManager", "components": [{"type": "GameManager"}]},
  {"name": "StartZone", "components": [{"type": "StartLine"}]},
  {"name": "Settings", "components": [{"type": "SettingManager", "gameManager": "GameManager",
     "startLine": "StartZone"}]}
]})";

TEST(PersistentOwners, MadeOnceAtAnySceneAndKeptAcrossLoads) {
    support::Harness h;
    ASSERT_TRUE(h.loadSceneText(plainScene, "First"));
    DataManager* data = DataManager::Instance();
    adManager* ads = adManager::_instance();
    ASSERT_TRUE(data && ads);
    EXPECT_EQ(data->AD_Counter, 4);
    EXPECT_EQ(data->dataSetting, DataSetting());
    data->AD_Counter = 6;
    // A second call with the owners present must add nothing.
    host::ensurePersistentOwners(h.engine());
    EXPECT_EQ(h.scene()->findComponents<DataManager>().size(), 1u);

    // A later scene brings its own owners: they remove themselves, the first ones stay.
    ASSERT_TRUE(h.loadSceneText(sceneWithOwners, "Menu"));
    // The surplus owners are expected to be gone, object included, after this one frame.
    h.step();
    EXPECT_EQ(DataManager::Instance(), data);
    EXPECT_EQ(adManager::_instance(), ads);
    EXPECT_EQ(data->AD_Counter, 6);
    EXPECT_EQ(h.find("Owners"), nullptr);
    EXPECT_EQ(h.scene()->findComponents<DataManager>().size(), 1u);
}

TEST(PersistentOwners, StageHandsItsManagersToTheAdManagerEvenWhenStartedThere) {
    support::Harness h;
    ASSERT_TRUE(h.loadSceneText(stageScene, "Stage_1"));
    h.step();
    adManager* ads = adManager::_instance();
    ASSERT_TRUE(ads);
    EXPECT_EQ(ads->gameManagerScriptHere.get(), h.component<GameManager>("GameManager"));
    EXPECT_EQ(ads->startLineScriptHere.get(), h.component<StartLine>("StartZone"));
    EXPECT_TRUE(h.logContains("GameManager할당완료"));
    EXPECT_TRUE(h.logContains("Startline할당완료"));
    EXPECT_TRUE(h.logContains("adManager에 할당완료"));

    // With the owners already there, the next stage hands over as soon as it is created.
    ASSERT_TRUE(h.loadSceneText(stageScene, "Stage_2"));
    // No step comes before this check, unlike in the first stage. The component looked up is
    // Stage_2's own, so a leftover pointer to Stage_1's would fail.
    EXPECT_EQ(ads->gameManagerScriptHere.get(), h.component<GameManager>("GameManager"));
}

TEST(PersistentOwners, WithoutGameServicesTheRecordStaysInMemory) {
    support::Harness h;
    // Detached before the load, so the owners are made without services.
    h.services().detach();
    ASSERT_TRUE(h.loadSceneText(plainScene));
    DataManager::Instance()->SaveData();
    DataManager::Instance()->Cloud_Login();
    EXPECT_TRUE(h.logContains("SaveData: this run has no game services"));
    EXPECT_TRUE(h.logContains("Cloud_Login: this run has no game services"));
    EXPECT_FALSE(DataManager::Instance()->isSignedIn());
    EXPECT_EQ(h.warningCount() + h.errorCount(), 0);
}

}  // namespace
