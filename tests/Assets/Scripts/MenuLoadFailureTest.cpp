#include <filesystem>
#include <fstream>
#include <string>

#include "StageRunScene.h"
#include "host/GameSession.h"

namespace stage_run_test {
namespace {

// The game's assets with a Scenes folder of their own: the small stage as Stage_1, and a faulty
// Menu.json (a DataManager that a broken object after it never lets go live) or none.
std::filesystem::path assetsWithMenu(const std::filesystem::path& root, bool faulty) {
    const std::filesystem::path assets = root / (faulty ? "faulty" : "missing");
    std::filesystem::create_directories(assets / "Scenes");
    for (const auto& entry : std::filesystem::directory_iterator(support::Harness::assetsDir()))
        if (entry.path().filename() != "Scenes")
            std::filesystem::create_symlink(entry.path(), assets / entry.path().filename());
    std::ofstream(assets / "Scenes" / "Stage_1.json") << stageSceneText({});
    if (faulty)
        std::ofstream(assets / "Scenes" / "Menu.json") << R"({"objects": [
          {"name": "Data", "components": [{"type": "DataManager"}]},
          {"name": "Broken", "components": [{"type": "NoSuchComponent"}]}]})";
    return assets;
}

// Quitting from the pause menu when "Menu" does not load: the stage is the same scene, still
// paused behind its open pause menu with the banner up, and the pause menu still resumes.
TEST(MenuLoadFailure, AQuitFromThePauseMenuLeavesThePausedStageAsItWas) {
    support::Harness folder;
    for (bool faulty : {true, false}) {
        SCOPED_TRACE(faulty ? "faulty Menu" : "no Menu");
        host::RunOptions options;
        options.headless = true;
        options.scene = "Stage_1";
        options.dataDir = folder.dataDir() / (faulty ? "faulty-data" : "missing-data");
        host::GameSession session(options, assetsWithMenu(folder.dataDir(), faulty));
        ASSERT_EQ(session.prepare(), 0);
        ASSERT_EQ(session.start({}), 0);
        platform::Engine& engine = session.engine();
        engine.log().setEchoToStderr(false);
        engine.log().startCapture();
        auto step = [&](int frames) {
            for (int i = 0; i < frames; ++i) engine.frame(1.0f / 30.0f);
        };
        step(1);
        platform::Scene* stage = engine.scene();
        auto* gm = stage->findComponent<GameManager>();
        auto* line = stage->findComponent<StartLine>();
        DataManager* data = DataManager::Instance();
        adManager* ads = adManager::_instance();
        ASSERT_TRUE(gm && line && data && ads);
        ads->MakeBannerAd();
        stage->find("MainBody")->setPosition({5.0f, 0.0f, 0.0f});  // the run starts
        step(3);
        ASSERT_TRUE(line->GameStart);
        data->AD_Counter = 1;  // no ad due

        gm->PauseGame();
        step(1);
        // Pressed between frames, the quit's time scale of 1 still runs the frame that then
        // fails to load; a press inside a frame is undone before the next one begins.
        gm->ExittoMainMenu();
        step(1);
        const float timer = line->Timer;
        EXPECT_EQ(engine.scene(), stage);
        EXPECT_EQ(DataManager::Instance(), data);
        EXPECT_EQ(engine.time().timeScale(), 0.0f);
        EXPECT_TRUE(gm->pauseMenuOpen());
        EXPECT_TRUE(ads->isBannerShown());
        EXPECT_TRUE(
            engine.log().capturedContains("scene \"Menu\" did not load, \"Stage_1\" stays"));
        EXPECT_NE(session.notice().current().find("Menu"), std::string::npos);
        step(30);
        EXPECT_EQ(line->Timer, timer) << "the run went on behind the pause menu";

        gm->ResumeGame();
        EXPECT_EQ(engine.time().timeScale(), 1.0f);
        EXPECT_FALSE(stage->find("Menus/Stop"));
        step(30);
        EXPECT_LT(line->Timer, timer);
    }
}

}  // namespace
}  // namespace stage_run_test
