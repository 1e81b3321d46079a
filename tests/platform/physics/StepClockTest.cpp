#include <box2d/box2d.h>
#include <gtest/gtest.h>

namespace {

// The program stands in for Box2D's step timer (PhysicsWorld.cpp), whose clock reads were a
// tenth of a headless run. That works only while the library's calls to its timer go through
// the dynamic linker to the program's definitions: a Box2D linked in statically, or a loader
// that binds the library's calls within itself, would keep the clock reads silently. The
// library's own timer fills the step profile; the stand-in leaves it at zero.
TEST(Box2dStepClock, TheProgramsStandInReplacesTheLibrarysTimer) {
    b2World world(b2Vec2(0.0f, -9.81f));
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    b2PolygonShape floor;
    floor.SetAsBox(50.0f, 1.0f);
    ground->CreateFixture(&floor, 0.0f);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    // Enough boxes in a heap that one step takes well over the timer's microsecond.
    for (int i = 0; i < 400; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(float(i % 40) * 1.1f - 22.0f, 2.0f + float(i / 40) * 1.1f);
        world.CreateBody(&def)->CreateFixture(&box, 1.0f);
    }
    float stepped = 0.0f, solved = 0.0f, colliding = 0.0f;
    for (int i = 0; i < 30; ++i) {
        world.Step(0.02f, 8, 3);
        stepped += world.GetProfile().step;
        solved += world.GetProfile().solve;
        colliding += world.GetProfile().collide;
    }
    EXPECT_EQ(stepped, 0.0f);
    EXPECT_EQ(solved, 0.0f);
    EXPECT_EQ(colliding, 0.0f);
    EXPECT_EQ(b2Timer().GetMilliseconds(), 0.0f);
}

}  // namespace
