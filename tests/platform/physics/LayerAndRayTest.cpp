/*
 * Checks which layer pairs collide and what a ray reports. The layer tests change the matrix on a
 * running world, then in the project settings before a world exists; the ray test casts from the
 * origin past three boxes in a row and varies one argument at a time.
 */
#include <optional>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

struct PhysicsLayers : PhysicsScene {};

TEST_F(PhysicsLayers, SwitchedOffPairPassesThroughAndCollidesAgainWhenSwitchedOn) {
    floor("Ground", 2);
    SceneObject& o = object("Ball", {0, 0.5f}, 1);
    ball(o);
    auto& ballSide = o.addComponent<Recorder>();
    steps(5);
    // Set as (1, 2) here and read as (2, 1) below: the order of a pair does not matter.
    world().setLayersCollide(1, 2, false);
    EXPECT_FALSE(world().layersCollide(2, 1));
    steps(1);
    // The ball was resting on the floor, so the running contact has to end within the next step.
    EXPECT_EQ(ballSide.events.back(), "end:Ground");
    steps(30);
    EXPECT_LT(o.position().y, -1.0f);

    world().setLayersCollide(2, 1, true);
    // Lifted back above the floor, which it has sunk through, so that it can land a second time.
    o.setPosition({0, 1, 0});
    steps(40);
    EXPECT_EQ(ballSide.count("begin:Ground"), 2);
    EXPECT_NEAR(o.position().y, 0.5f, 0.02);
}

TEST_F(PhysicsLayers, WorldStartsFromTheProjectMatrix) {
    engine.projectSettings().setLayersCollide(3, 4, false);
    // Made after the settings changed, because a world takes its matrix from them at its start.
    Scene fresh(engine, "Fresh");
    EXPECT_FALSE(PhysicsWorld::of(fresh).layersCollide(4, 3));
    EXPECT_TRUE(PhysicsWorld::of(fresh).layersCollide(3, 3));
}

struct PhysicsRays : PhysicsScene {};

TEST_F(PhysicsRays, NearestHitAmongTheMaskedLayers) {
    auto wall = [&](const char* name, float x, int layer, bool trigger) {
        SceneObject& o = object(name, {x, 0}, layer);
        o.addComponent<BoxCollider>().setTrigger(trigger);
    };
    wall("Mist", 3, 1, true);
    wall("Near", 5, 1, false);
    wall("Far", 10, 2, false);
    constexpr std::uint32_t all = 0xFFFFFFFFu;
    struct Row {
        Vec2 direction;
        float distance;
        std::uint32_t mask;
        bool triggers;
        const char* hit;  // null: nothing
        float at;
    };
    // The boxes are 1 m wide, so each is hit half a metre before its centre: Near at 5 gives 4.5.
    // Mask bit n stands for layer n. A reach of 4 stops short of Near, and a zero direction or
    // zero distance hits nothing.
    const Row rows[] = {
        {{1, 0}, 20, all, false, "Near", 4.5f},
        {{3, 0}, 20, all, false, "Near", 4.5f},  // direction length does not matter
        {{1, 0}, 20, all, true, "Mist", 2.5f},
        {{1, 0}, 20, 1u << 2, false, "Far", 9.5f},
        {{1, 0}, 20, 1u << 0, false, nullptr, 0},
        {{1, 0}, 4, all, false, nullptr, 0},
        {{-1, 0}, 20, all, false, nullptr, 0},
        {{0, 0}, 20, all, true, nullptr, 0},
        {{1, 0}, 0, all, true, nullptr, 0},
    };
    for (const Row& row : rows) {
        std::optional<RaycastHit> hit =
            world().raycast({0, 0}, row.direction, row.distance, row.mask, row.triggers);
        ASSERT_EQ(hit.has_value(), row.hit != nullptr) << (row.hit ? row.hit : "none");
        if (!hit) continue;
        EXPECT_EQ(hit->object->name(), row.hit);
        EXPECT_EQ(hit->collider, hit->object->getComponent<Collider>());
        EXPECT_NEAR(hit->distance, row.at, 1e-4);
        EXPECT_NEAR(hit->fraction, row.at / row.distance, 1e-5);
        EXPECT_NEAR(hit->point.x, row.at, 1e-4);
        EXPECT_NEAR(hit->normal.x, -1, 1e-5);
    }
}

}  // namespace
}  // namespace physics_test
