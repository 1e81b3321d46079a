#include <gtest/gtest.h>

#include <array>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>

#include "Clear.h"
#include "PlayerControl.h"
#include "StartLine.h"
#include "host/StateHash.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/physics/Body.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "support/Harness.h"

namespace {

using BodyState = std::array<float, 6>;

// What the reset deliberately leaves as the run left it, by the body's path. A body listed here
// still goes back to its start; its turn, spin or heading does not, and one step later its
// position and velocity show it.
const std::set<std::string>& leftAsTheRunLeftThem() {
    static const std::set<std::string> paths = {
        // The stage reset: "Move `Player` to the position of `flagPos`. Velocity of
        // `PlayerRigidBody` := (0, 0); velocity of `PlayerPropellerBody` := (0, 0); angular
        // velocity of `PlayerRigidBody` := 0." The character's turn and the propeller's spin stay.
        "StageRun/Character/MainBody",
        "StageRun/Character/MainBody/Propeller",
        // A balloon's reset moves it to its start and sets "Velocities of `rb` and `rb2` := 0";
        // its rotation, and so its iron weight's swing, stays.
        "Balloons/Low/Body",
        "Balloons/Shielded/Body",
        "Balloons/Iron/Body",
        "Balloons/Iron/Weight",
        "Balloons/ShieldedIron/Body",
        "Balloons/ShieldedIron/Weight",
        "Balloons/Lions/Chained/Balloon/Body",
        // A self-starting rotation object only plays "StartRotation_Animation" again: "nothing
        // else is reset for a self-starting object".
        "Rotations/Spinning",
        // The wall monster goes back to its marker: "`moveDirection` keeps its current value."
        "WallMonster/Monster",
        // The iron block: "Rotation and angular velocity are not reset."
        "Irons/IronBlock/Block",
    };
    return paths;
}

// The chained lion hangs from its balloon, whose lean stays, so the string pulls it a little off
// its first frame's place; it is checked to be back and walking the same way.
constexpr const char* chainedLion = "Balloons/Lions/Chained/Lion";

bool comparedExactly(const std::string& path) {
    return !leftAsTheRunLeftThem().contains(path) && path != chainedLion;
}

std::map<std::string, BodyState> bodies(const platform::Scene& scene) {
    std::map<std::string, BodyState> out;
    for (const auto& root : scene.roots())
        root->visit(true, [&](const platform::SceneObject& object) {
            for (const platform::Body* body : object.getComponents<platform::Body>()) {
                const platform::Vec2 p = body->position();
                const platform::Vec2 v = body->velocity();
                out[object.path()] = {p.x, p.y, body->rotation(),
                                      v.x, v.y, body->angularVelocity()};
            }
            return true;
        });
    return out;
}

// The state hash of the bodies the reset puts back, in hierarchy order.
std::string resetStateHash(const std::map<std::string, BodyState>& all) {
    host::StateHash hash;
    for (const auto& [path, state] : all)
        if (comparedExactly(path))
            for (float value : state) hash.addFloat(value);
    return hash.hex();
}

std::string differences(const std::map<std::string, BodyState>& before,
                        const std::map<std::string, BodyState>& after) {
    std::ostringstream out;
    for (const auto& [path, state] : after) {
        if (!comparedExactly(path)) continue;
        auto it = before.find(path);
        if (it == before.end()) {
            out << path << " was not there at the first frame\n";
        } else if (it->second != state) {
            out << path << ":";
            for (std::size_t i = 0; i < state.size(); ++i)
                out << " " << it->second[i] << "->" << state[i];
            out << "\n";
        }
    }
    for (const auto& [path, state] : before)
        if (!after.contains(path)) out << path << " is gone after the reset\n";
    return out.str();
}

struct Retry {
    const char* name;
    // The frame of the committed flight at which the fingers let go.
    int letGoFrame;
    bool death;
};

void PrintTo(const Retry& retry, std::ostream* out) {
    *out << retry.name;
}

class GalleryAllRetry : public testing::TestWithParam<Retry> {};

// The committed flight meets the objects of the stage up to where the fingers let go: over the
// needle the character falls onto it; after the spawner it lands by the wall monster and waits
// for the time over. The retry that follows must put every body back exactly where it was on the
// run's first frame, but for what the reset deliberately leaves.
TEST_P(GalleryAllRetry, PutsEveryBodyBackWhereTheRunStarted) {
    const Retry retry = GetParam();
    support::Harness h;
    ASSERT_TRUE(h.loadScene("Gallery_All")) << h.lastError();
    std::string error;
    auto script = platform::InputScript::load(
        support::Harness::assetsDir().parent_path() / "tests" / "runs" / "Gallery_All.input",
        error);
    ASSERT_TRUE(script) << error;
    auto* line = h.findComponent<StartLine>();
    auto* player = h.findComponent<PlayerControl>();
    ASSERT_TRUE(line && player);
    for (const std::string& path : leftAsTheRunLeftThem())
        ASSERT_TRUE(h.find(path)) << path << " is not in the scene";

    h.step(1, *script);
    const auto first = bodies(*h.scene());
    const std::string firstHash = resetStateHash(first);

    for (int frame = 1; frame < retry.letGoFrame; ++frame) h.step(1, *script);
    platform::Input& input = h.engine().input();
    for (const platform::Touch& touch : std::vector(input.touches()))
        input.fingerCancel(touch.fingerId);
    for (int frame = 0; frame < 30 * 70 && line->resets() == 0; ++frame) h.step();
    ASSERT_EQ(line->resets(), 1);
    EXPECT_EQ(player->deaths(), retry.death ? 1 : 0);
    EXPECT_EQ(line->timeOvers(), retry.death ? 0 : 1);

    h.step();
    const auto retried = bodies(*h.scene());
    EXPECT_EQ(resetStateHash(retried), firstHash) << differences(first, retried);
    const BodyState& was = first.at(chainedLion);
    const BodyState& is = retried.at(chainedLion);
    EXPECT_NEAR(is[0], was[0], 0.02f);
    EXPECT_NEAR(is[1], was[1], 0.02f);
    EXPECT_EQ(is[2], was[2]);
    EXPECT_EQ(is[3], was[3]) << "the chained lion walks off the same way";
    EXPECT_EQ(h.warningCount() + h.errorCount(), 0) << h.logText();
}

INSTANTIATE_TEST_SUITE_P(GalleryAll, GalleryAllRetry,
                         testing::Values(Retry{"DeathOnTheNeedle", 460, true},
                                         Retry{"TimeOverByTheWallMonster", 860, false}),
                         [](const testing::TestParamInfo<Retry>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
