#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "Clear.h"
#include "DataManager.h"
#include "ResultReveal.h"
#include "StartLine.h"
#include "platform/audio/SoundSource.h"
#include "platform/input/InputScript.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "support/Harness.h"

namespace {

constexpr const char* kMenu = "StageRun/Interface/ResultMenu";
// When each star shows, in seconds after the result menu opens (the reveal's clip).
constexpr std::array<double, 3> kStarTimes = {0.35, 0.6, 0.85};

// Shipped Stage_1 flown by its committed flight to the goal, then the result menu watched frame
// by frame: when each star shows and when each chime starts.
class ResultRevealFlight : public testing::Test {
protected:
    struct Watched {
        std::array<int, 3> shownAt{-1, -1, -1};  // frames after the goal's frame
        std::array<int, 3> chimeAt{-1, -1, -1};
    };

    void SetUp() override { fresh(); }
    // A new process as far as the game can tell: the save record starts empty.
    void fresh() {
        if (owner) checkTheLog();
        owner = std::make_unique<support::Harness>();
        ASSERT_TRUE(harness().loadScene("Stage_1")) << harness().lastError();
        std::string error;
        auto loaded = platform::InputScript::load(
            support::Harness::assetsDir().parent_path() / "tests" / "runs" / "Stage_1.input",
            error);
        ASSERT_TRUE(loaded) << error;
        script = *loaded;
        start = harness().findComponent<StartLine>();
        goal = harness().findComponent<Clear>();
        reveal = at<ResultReveal>(kMenu);
        ASSERT_TRUE(start && goal && reveal);
    }
    void TearDown() override { checkTheLog(); }
    void checkTheLog() {
        EXPECT_EQ(harness().warningCount() + harness().errorCount(), 0) << harness().logText();
    }
    support::Harness& harness() const { return *owner; }

    // By path, so that objects switched off are found too.
    template <class T>
    T* at(const std::string& path) const {
        platform::SceneObject* o = harness().scene()->findPath(path);
        return o ? o->getComponent<T>() : nullptr;
    }
    std::string star(int i) const {
        return std::string(kMenu) + "/Panel/Stars/Star" + char('1' + i);
    }
    std::string chime(int i) const { return std::string(kMenu) + "/Sounds/Star" + char('1' + i); }

    void flyToTheGoal() {
        for (int i = 0; i < 120 * 30 && !goal->GameClear; ++i) harness().step(1, script);
        ASSERT_TRUE(goal->GameClear);
    }

    // Frames after the one in which the menu opened, for as long as the reveal lasts.
    Watched watchTheReveal() {
        Watched seen;
        for (int frame = 0; frame <= 45; ++frame) {
            for (int i = 0; i < 3; ++i) {
                auto* image = at<platform::UiImage>(star(i));
                auto* sound = at<platform::SoundSource>(chime(i));
                if (seen.shownAt[i] < 0 && image && image->color().a > 0.0f)
                    seen.shownAt[i] = frame;
                if (seen.chimeAt[i] < 0 && sound && sound->isPlaying()) seen.chimeAt[i] = frame;
            }
            harness().step(1);
        }
        return seen;
    }

    std::unique_ptr<support::Harness> owner;
    platform::InputScript script;
    StartLine* start = nullptr;
    Clear* goal = nullptr;
    ResultReveal* reveal = nullptr;
};

// Frames after the menu's opening at which a moment of the reveal shows, give or take one (the
// first opening starts the menu's animator a frame later than a second one).
int frameOf(double seconds) {
    return int(std::lround(seconds * 30.0));
}

// The stars show one by one at their times, each lit one with its chime as it shows; an unlit
// star shows without one. What the run earned is in the record before the first star shows.
TEST_F(ResultRevealFlight, StarsShowOneByOneEachLitStarWithItsChime) {
    struct Row {
        const char* what;
        float gold, silver;  // thresholds set before the flight; <0 keeps the stage's
        int stars;
    };
    const Row rows[] = {
        {"the stage's own thresholds (two stars)", -1.0f, -1.0f, 2},
        {"every threshold met (three stars)", 1.0f, 0.5f, 3},
        {"no threshold met (one star)", 100.0f, 90.0f, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fresh();
        if (row.gold >= 0.0f) {
            goal->Gold = row.gold;
            goal->Silver = row.silver;
        }
        flyToTheGoal();
        const DataSetting& record = DataManager::Instance()->dataSetting;
        EXPECT_EQ(record.stageStarCount[0], row.stars);
        EXPECT_EQ(record.stageBestTime[0], start->Timer);
        const float remaining = start->Timer;

        const Watched seen = watchTheReveal();
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("star " + std::to_string(i + 1));
            EXPECT_NEAR(seen.shownAt[i], frameOf(kStarTimes[i]), 1);
            if (i > 0) {
                EXPECT_GT(seen.shownAt[i], seen.shownAt[i - 1]);
            }
            EXPECT_EQ(seen.chimeAt[i], i < row.stars ? seen.shownAt[i] : -1);
            auto* rect = at<platform::UiRect>(star(i));
            ASSERT_NE(rect, nullptr);
            EXPECT_EQ(rect->sizeOffset().x, 160.0f) << "the reveal ends on the panel's layout";
        }
        EXPECT_EQ(reveal->revealedStars(), 3);
        EXPECT_EQ(record.stageStarCount[0], row.stars);
        EXPECT_EQ(start->Timer, remaining);
        EXPECT_EQ(goal->lastStars(), row.stars);
    }
}

// A retry closes the menu; the next opening reveals the stars again from none.
TEST_F(ResultRevealFlight, EveryOpeningOfTheMenuRevealsAgain) {
    flyToTheGoal();
    watchTheReveal();
    start->ResetGame();
    harness().step(1);
    goal->GameClear = false;
    goal->ClearMenu();
    harness().step(1);
    EXPECT_EQ(reveal->revealedStars(), 0);
    EXPECT_EQ(at<platform::UiImage>(star(0))->color().a, 0.0f);
    const Watched seen = watchTheReveal();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(seen.shownAt[i], frameOf(kStarTimes[i]), 1);
    EXPECT_EQ(reveal->revealedStars(), 3);
}

}  // namespace
