/*
 * Runs one set of wall tests twice, with walls that have no Body and with walls on a static Body
 * of their own, and expects the same contacts, overlaps, ray hits and layer filtering from both.
 * The test parameter reaches the tests through bodied(): wall() adds the Body or leaves it out,
 * and expectedBody() gives the matching answer for what a contact or ray should report. Most tests
 * lay out row(), drop a ball on the middle wall, let it settle and then read the Recorder of
 * either side.
 */
#include <optional>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// Walls without a Body share one Box2D body; walls on a static Body have their own. Every
// case runs for both and must come out the same, apart from the body the wall reports.
struct StaticColliders : PhysicsScene, ::testing::WithParamInterface<bool> {
    bool bodied() const { return GetParam(); }

    // A 4 m wide, 1 m high wall whose top is at y = 0, centred on x.
    SceneObject& wall(const std::string& name, float x, int layer = 0) {
        SceneObject& o = object(name, {x, -0.5f}, layer);
        // Added before the collider, so the shape finds its body there when it is made.
        if (bodied()) o.addComponent<Body>().setKind(BodyKind::Static);
        o.addComponent<BoxCollider>().setSize({4, 1});
        o.addComponent<Recorder>();
        return o;
    }
    // Three walls side by side; the ball is dropped onto the middle one.
    SceneObject& row() {
        // The walls cover x from -7 to -3, -2 to 2 and 3 to 7, which leaves gaps 1 m wide between
        // them. A ball of radius 0.5 at x = 0 is clear of both neighbours.
        wall("Left", -5);
        SceneObject& middle = wall("Middle", 0);
        wall("Right", 5);
        return middle;
    }
    // From y = 1 the ball falls half a metre to rest at 0.5, which takes about 16 steps; the 40
    // steps used in the tests leave time to settle.
    SceneObject& dropBall(float x, float y = 1, int layer = 0) {
        SceneObject& o = object("Ball", {x, y}, layer);
        ball(o);
        o.addComponent<Recorder>();
        return o;
    }
    // The object must have a Recorder, as the pointer is used unchecked; wall() and dropBall() add
    // one.
    static Recorder& side(SceneObject& o) { return *o.getComponent<Recorder>(); }
    // A wall without its own Body must report null and not the body it shares with the others.
    Body* expectedBody(SceneObject& wall) const {
        return bodied() ? wall.getComponent<Body>() : nullptr;
    }
};

TEST_P(StaticColliders, ContactNamesTheWallItsColliderAndBody) {
    SceneObject& middle = row();
    SceneObject& b = dropBall(0);
    steps(40);

    EXPECT_NEAR(b.position().y, 0.5f, 0.02);
    ASSERT_EQ(side(b).count("begin:Middle"), 1);
    EXPECT_EQ(side(b).begin.otherCollider, middle.getComponent<Collider>());
    EXPECT_EQ(side(b).begin.otherBody, expectedBody(middle));
    // Each side gets the normal seen from itself, pointing from the other towards it: up for the
    // ball, down for the wall.
    EXPECT_NEAR(side(b).last.points.at(0).normal.y, 1, 1e-5);
    EXPECT_EQ(side(middle).count("begin:Ball"), 1);
    EXPECT_EQ(side(middle).begin.otherBody, b.getComponent<Body>());
    EXPECT_NEAR(side(middle).last.points.at(0).normal.y, -1, 1e-5);
    EXPECT_EQ(side(middle).continues, side(b).continues);
    // Walls that share one body must still be told apart, so a touch on the middle one may not
    // reach its neighbours.
    for (SceneObject* other : {scene->find("Left"), scene->find("Right")})
        EXPECT_TRUE(side(*other).events.empty()) << other->name();
}

TEST_P(StaticColliders, TriggerWallOverlapsWhatPassesThrough) {
    SceneObject& zone = wall("Zone", 0);
    // Made a trigger after the collider was added, so the change has to reach a shape that already
    // exists.
    zone.getComponent<Collider>()->setTrigger(true);
    wall("Beside", 5);
    SceneObject& b = dropBall(0, 3);
    steps(60);

    EXPECT_LT(b.position().y, -2.0f);
    EXPECT_EQ(side(b).count("overlap-begin:Zone"), 1);
    EXPECT_EQ(side(b).count("overlap-end:Zone"), 1);
    EXPECT_EQ(side(zone).count("overlap-begin:Ball"), 1);
    EXPECT_EQ(side(zone).count("overlap-end:Ball"), 1);
    EXPECT_TRUE(side(*scene->find("Beside")).events.empty());
}

TEST_P(StaticColliders, RayHitsTheRightWallWithItsBody) {
    row();
    struct Row {
        Vec2 origin;
        const char* hit;
        float distance;
    };
    // The wall tops are at y = 0, so the distance equals the height the ray starts from.
    const Row rows[] = {
        {{-5, 5}, "Left", 5},
        {{0, 5}, "Middle", 5},
        {{5.5f, 3}, "Right", 3},
        {{2.5f, 5}, nullptr, 0},  // the gap between two walls
    };
    for (const Row& r : rows) {
        std::optional<RaycastHit> hit = world().raycast(r.origin, {0, -1}, 10, ~0u, false);
        if (!r.hit) {
            EXPECT_FALSE(hit) << r.origin.x;
            continue;
        }
        ASSERT_TRUE(hit) << r.hit;
        EXPECT_EQ(hit->object->name(), r.hit);
        EXPECT_EQ(hit->collider, hit->object->getComponent<Collider>());
        EXPECT_EQ(hit->body, expectedBody(*hit->object));
        EXPECT_NEAR(hit->distance, r.distance, 1e-4);
        EXPECT_NEAR(hit->normal.y, 1, 1e-5);
    }
}

TEST_P(StaticColliders, LayersFilterEachWallOnItsOwn) {
    wall("Solid", -5, 2);
    wall("Ghost", 5, 3);
    // The two walls differ by layer alone, so a filter kept per body instead of per shape would
    // let both balls rest or both fall when the body is shared.
    world().setLayersCollide(1, 3, false);
    SceneObject& held = dropBall(-5, 1, 1);
    SceneObject& falling = object("Faller", {5, 1}, 1);
    ball(falling);
    falling.addComponent<Recorder>();
    steps(40);

    EXPECT_NEAR(held.position().y, 0.5f, 0.02);
    EXPECT_LT(falling.position().y, -1.0f);
    EXPECT_TRUE(side(falling).events.empty());
    // The ray passes through Ghost's column. Layer 2 belongs to Solid, 10 m away, so this mask
    // finds nothing; the mask for layer 3 finds Ghost, since the collision matrix does not hide it
    // from rays.
    EXPECT_FALSE(world().raycast({5, 5}, {0, -1}, 10, 1u << 2, false));
    EXPECT_TRUE(world().raycast({5, 5}, {0, -1}, 10, 1u << 3, false));
}

TEST_P(StaticColliders, SwitchingOffEndsAtOnceAndSwitchingOnCatchesAgain) {
    SceneObject& middle = row();
    SceneObject& b = dropBall(0);
    steps(40);
    Collider& collider = *middle.getComponent<Collider>();
    collider.setEnabled(false);
    // Read without a step in between: switching off must deliver the end events before it returns.
    EXPECT_EQ(side(b).events.back(), "end:Middle");
    EXPECT_EQ(side(middle).events.back(), "end:Ball");
    // Cast upwards from y = -5, the ray would meet the wall's underside at -1 after 4 m. It stops
    // at -0.5, short of the ball, so a hit could come from nothing but the wall.
    EXPECT_FALSE(world().raycast({0, -5}, {0, 1}, 4.5f, ~0u, false));
    steps(10);
    // The ball was at rest, perhaps asleep, and must start to fall when its support goes: about
    // 0.2 m in 10 steps.
    EXPECT_LT(b.position().y, 0.4f);

    b.setPosition({0, 1, 0});
    collider.setEnabled(true);
    steps(40);
    EXPECT_EQ(side(b).count("begin:Middle"), 2);
    EXPECT_NEAR(b.position().y, 0.5f, 0.02);
}

TEST_P(StaticColliders, DestroyingTheWallEndsItsContactsAndLeavesTheOthers) {
    SceneObject& middle = row();
    SceneObject& b = dropBall(0);
    // Rests on a wall that stays, to show that removing one shape leaves the others in place and
    // their contacts working.
    SceneObject& onRight = object("OnRight", {5, 1});
    ball(onRight);
    steps(40);
    scene->destroy(middle);
    steps(1);
    EXPECT_EQ(side(b).events.back(), "end:Middle");
    EXPECT_FALSE(world().raycast({0, -5}, {0, 1}, 4.5f, ~0u, false));
    steps(30);
    EXPECT_LT(b.position().y, -1.0f);
    EXPECT_NEAR(onRight.position().y, 0.5f, 0.02);
}

// A resting ball stays in touch through a small move of its wall (no End, no second Begin, a
// Continue every step) and falls when the wall is moved away from under it.
TEST_P(StaticColliders, MovedWallKeepsItsTouchesAndCarriesThemAlong) {
    SceneObject& middle = row();
    SceneObject& b = dropBall(0);
    steps(60);  // long enough for the ball to sleep
    const int continuesBefore = side(b).continues;
    // The wall now covers x from -1 to 3, so the ball at 0 is still above it.
    middle.setPosition({1, -0.5f, 0});
    steps(10);
    EXPECT_EQ(side(b).count("end:Middle"), 0);
    EXPECT_EQ(side(b).count("begin:Middle"), 1);
    // One continue for each of the 10 steps, even though the ball had come to rest: the count must
    // not stall or skip after the move.
    EXPECT_EQ(side(b).continues, continuesBefore + 10);
    EXPECT_NEAR(b.position().y, 0.5f, 0.02);
    // x = 2.8 was in the gap before the move, and the right wall starts at 3, so the hit proves
    // that the ray sees the new place.
    auto hit = world().raycast({2.8f, 5}, {0, -1}, 10, ~0u, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &middle);
    EXPECT_EQ(hit->body, expectedBody(middle));

    middle.setPosition({1, 0.5f, 0});  // up by 1 m: the ball is pushed up with it
    steps(10);
    // The top is now at y = 1, which puts the centre of the ball at 1.5.
    EXPECT_NEAR(b.position().y, 1.5f, 0.05);
    EXPECT_EQ(side(b).count("end:Middle"), 0);

    // Far below the ball, so the touch has to end at the next step.
    middle.setPosition({1, -10, 0});
    steps(1);
    EXPECT_EQ(side(b).events.back(), "end:Middle");
    steps(40);
    EXPECT_LT(b.position().y, 0.0f);
    EXPECT_TRUE(side(*scene->find("Left")).events.empty());
}

INSTANTIATE_TEST_SUITE_P(SharedOrBodied, StaticColliders, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // These names replace the bare parameter values in the test names, so
                             // a failure shows which kind of wall it was.
                             return info.param ? "OwnStaticBody" : "NoBody";
                         });

}  // namespace
}  // namespace physics_test
