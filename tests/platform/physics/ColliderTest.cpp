/*
 * Tests the polygon splitter by itself and then colliders in a running world. The splitter tests
 * feed outlines to splitPolygon and judge the pieces with two helpers, one for signed area and one
 * for convexity, or expect an error text and no pieces. The scene tests check that colliders
 * without a body act as static shapes that follow their objects, and that the others attach to the
 * nearest body above them. They move or switch something, run a step so that the world takes it
 * up, and then look for the shape with a raycast or with a ball resting on it.
 */
#include <cmath>
#include <functional>

#include "PhysicsFixture.h"
#include "platform/physics/PolygonSplit.h"

namespace physics_test {
namespace {

// Shoelace sum, halved. The sign gives the winding: the unit square yields 1 counter-clockwise and
// -1 clockwise.
float area(const std::vector<Vec2>& p) {
    float twice = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        Vec2 a = p[i], b = p[(i + 1) % p.size()];
        twice += a.x * b.y - a.y * b.x;
    }
    return twice / 2;
}

// Each three neighbouring corners must turn left. A clockwise outline fails, and so does a
// straight run of three points, because a cross product of zero is refused too.
bool convex(const std::vector<Vec2>& p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
        Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) <= 0) return false;
    }
    return true;
}

// Counter-clockwise, with one inward corner at (1, 1), so a single cut is enough. Its area is 4 ·
// 1 for the foot plus 1 · 2 for the upright, 6 in all.
const std::vector<Vec2> lShape{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}};

TEST(PolygonSplit, PiecesAreConvexSmallAndCoverTheOutline) {
    std::vector<Vec2> clockwiseL(lShape.rbegin(), lShape.rend());
    std::vector<Vec2> twelveGon, comb;
    // The angle step is about a twelfth of a turn. Twelve corners are over the limit of 8 though
    // the shape is convex; one cut adds two corners, and the 14 can be shared as 7 and 7.
    for (int i = 0; i < 12; ++i)
        twelveGon.push_back({std::cos(i * 0.5236f), std::sin(i * 0.5236f)});
    // The teeth run left to right along the top, each ending in a notch down to 0.2, which makes
    // the list clockwise until it is reversed below. The four notches between teeth each take away
    // a triangle of 0.4, leaving an area of 9 - 1.6 = 7.4.
    for (int i = 0; i < 5; ++i) {  // a comb with five teeth
        comb.push_back({2.0f * i, 1});
        comb.push_back({2.0f * i + 1, 1});
        comb.push_back({2.0f * i + 1, 0.2f});
    }
    comb.push_back({9, 0});
    comb.push_back({0, 0});
    std::vector<Vec2> combOutline;  // counter-clockwise: bottom edge first
    combOutline.assign(comb.rbegin(), comb.rend());
    struct Row {
        const char* name;
        std::vector<Vec2> outline;
        float area;
        // An upper bound: fewer pieces pass as well.
        std::size_t mostPieces;
    };
    // In the collinear row, (1, 0) lies on the bottom edge. It has to be dropped, since a piece
    // that kept it would fail the convexity check.
    const Row rows[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1},
        {"L", lShape, 6, 2},
        {"clockwise L", clockwiseL, 6, 2},
        {"collinear points kept out", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, 4, 1},
        {"12-gon", twelveGon, std::abs(area(twelveGon)), 2},
        {"comb", combOutline, std::abs(area(combOutline)), 6},
    };
    for (const Row& row : rows) {
        std::vector<std::vector<Vec2>> pieces;
        std::string error;
        ASSERT_TRUE(splitPolygon(row.outline, 8, pieces, error)) << row.name << ": " << error;
        EXPECT_LE(pieces.size(), row.mostPieces) << row.name;
        float total = 0;
        for (const auto& piece : pieces) {
            EXPECT_LE(piece.size(), 8u) << row.name;
            EXPECT_TRUE(convex(piece)) << row.name;
            total += area(piece);
        }
        // The areas are signed, so pieces wound clockwise would lower the sum. That is why the
        // clockwise L must also give +6.
        EXPECT_NEAR(total, row.area, 1e-4) << row.name;
    }
}

TEST(PolygonSplit, RejectsOutlinesThatAreNotSimplePolygons) {
    struct Row {
        std::vector<Vec2> outline;
        const char* error;
    };
    // In the second row the repeated points count once, which leaves only two. In the fifth, (1,
    // 0) lies on the bottom edge, and touching counts as crossing. In the last, the edge from (3,
    // 1) to (-1, 1) runs back over the one before it.
    const Row rows[] = {
        {{{0, 0}, {1, 0}}, "at least 3 points"},
        {{{0, 0}, {1, 0}, {1, 0}, {0, 0}}, "at least 3 points"},
        {{{0, 0}, {1, 1}, {2, 2}}, "no area"},
        {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}, "cross"},          // a bow tie
        {{{0, 0}, {2, 0}, {2, 2}, {1, 0}, {0, 2}}, "cross"},  // touches itself
        {{{0, 0}, {2, 0}, {2, 1}, {3, 1}, {-1, 1}, {0, 1}}, "folds back"},
    };
    for (const Row& row : rows) {
        std::vector<std::vector<Vec2>> pieces;
        std::string error;
        EXPECT_FALSE(splitPolygon(row.outline, 8, pieces, error)) << row.error;
        EXPECT_NE(error.find(row.error), std::string::npos) << error;
        // A failed split must leave no partial pieces behind for the caller.
        EXPECT_TRUE(pieces.empty());
    }
}

struct PhysicsColliders : PhysicsScene {};

TEST_F(PhysicsColliders, ConcaveLShapeHoldsBallsOnBothArms) {
    SceneObject& ledge = object("Ledge", {0, 0});
    ledge.addComponent<PolygonCollider>().setPoints(lShape);
    SceneObject& inCorner = object("InCorner", {2.5f, 2.5f});
    ball(inCorner, 0.25f);
    SceneObject& onTop = object("OnTop", {0.5f, 4});
    ball(onTop, 0.25f);
    steps(100);
    // The ball comes to rest on the foot, at 1 plus its radius of 0.25. The hull's slanted side
    // from (4, 1) to (1, 3) passes through y = 2 at x = 2.5 and would have stopped it higher up.
    EXPECT_NEAR(inCorner.position().y, 1.25f, 0.02);  // not held up by the outline's hull
    EXPECT_NEAR(inCorner.position().x, 2.5f, 1e-3);
    EXPECT_NEAR(onTop.position().y, 3.25f, 0.02);
}

TEST_F(PhysicsColliders, BadOutlineIsALoggedErrorNamingTheObject) {
    engine.log().startCapture();
    SceneObject& parent = object("Stage", {0, 0});
    // A child object, so that the logged name has to be the whole path and not just the last part.
    SceneObject& o = parent.createChild("Bowtie");
    auto& polygon = o.addComponent<PolygonCollider>();
    polygon.setPoints({{0, 0}, {2, 2}, {2, 0}, {0, 2}});
    steps(1);
    EXPECT_FALSE(polygon.isInWorld());
    EXPECT_TRUE(engine.log().capturedContains("PolygonCollider on Stage/Bowtie: its edges cross"));
}

TEST_F(PhysicsColliders, ColliderWithoutBodyIsStaticAndFollowsCodeMoves) {
    SceneObject& shelf = floor("Shelf");
    SceneObject& o = object("Ball", {0, 2});
    ball(o);
    steps(60);
    // A shelf that was not static would have fallen along with the ball.
    EXPECT_NEAR(shelf.position().y, -0.5f, 1e-6);
    EXPECT_NEAR(o.position().y, 0.5f, 0.02);
    ASSERT_TRUE(world().raycast({0, -5}, {0, 1}, 10, 1u, false));
    EXPECT_EQ(shelf.getComponent<Collider>()->attachedBody(), nullptr);

    shelf.setPosition({30, -0.5f, 0});  // the ball was asleep on it
    // The ball must be woken when its support goes. In 20 steps it falls 9.81 · 0.0004 · 210 =
    // 0.824, from 0.5 to about -0.32, below where the shelf's top was.
    steps(20);
    EXPECT_LT(o.position().y, 0.0f);
    auto hit = world().raycast({30, 5}, {0, -1}, 10, 1u, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &shelf);
}

// The shelf's own object never moves: only its parent does, and the shelf must follow it.
TEST_F(PhysicsColliders, StaticColliderFollowsAParentMovedByCode) {
    SceneObject& holder = object("Holder", {0, 0});
    SceneObject& shelf = floor("Shelf");
    shelf.setParent(&holder);
    SceneObject& o = object("Ball", {0, 2});
    ball(o);
    steps(60);
    EXPECT_NEAR(o.position().y, 0.5f, 0.02);

    holder.setPosition({30, 0, 0});
    steps(20);
    // Passes only if the shelf's shape has left with its parent and the sleeping ball was woken.
    EXPECT_LT(o.position().y, 0.0f);
    auto hit = world().raycast({30, 5}, {0, -1}, 10, 1u, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &shelf);
}

// A step pushes only the static colliders whose objects moved; each kind of move, however often
// it comes before a step, must still reach the world.
TEST_F(PhysicsColliders, StaticColliderFollowsEveryMoveOfItselfOrAnAncestor) {
    // Two levels above the shelf, so that a move has to reach it through an object in between.
    SceneObject& holder = object("Holder", {0, 0});
    SceneObject& middle = holder.createChild("Middle");
    SceneObject& shelf = floor("Shelf");
    shelf.setParent(&middle);
    steps(1);
    struct Case {
        const char* what;
        std::function<void()> move;
        float x;  // where the shelf's centre is found after one step
    };
    // The cases build on one another, so their order matters. After the shelf is set to 80 under a
    // holder at 0, moving the holder to -100 gives -20. Moving it back to 0 and the middle to 10
    // gives 90. Setting the shelf's local x to 0 then gives 10, and a holder at 200 makes it 210.
    const std::vector<Case> cases = {
        {"itself",
         [&] {
             shelf.setPosition({40, -0.5f, 0});
         },
         40},
        {"itself again",
         [&] {
             shelf.setPosition({80, -0.5f, 0});
         },
         80},
        {"its grandparent",
         [&] {
             holder.setPosition({-100, 0, 0});
         },
         -20},
        {"twice, unread between",
         [&] {
             holder.setPosition({0, 0, 0});
             middle.setLocalPosition({10, 0, 0});
         },
         90},
        {"twice, read between",
         [&] {
             shelf.setLocalPosition({0, -0.5f, 0});
             // Reading the position here is part of the case: the second move must still be
             // noticed after the first has been read. A failing ASSERT leaves only this lambda,
             // not the test.
             ASSERT_NEAR(shelf.position().x, 10, 1e-4);
             holder.setPosition({200, 0, 0});
         },
         210},
        {"away and back",
         [&] {
             // Two moves that end where the shelf already stood must leave it in place.
             shelf.setPosition({0, -0.5f, 0});
             shelf.setPosition({210, -0.5f, 0});
         },
         210},
    };
    for (const Case& c : cases) {
        c.move();
        steps(1);
        // The floor reaches 10 to either side of its centre. A hit at 9.5 and a miss at 10.5
        // therefore place its right edge to within half a unit.
        auto hit = world().raycast({c.x + 9.5f, 5}, {0, -1}, 10, 1u, false);
        ASSERT_TRUE(hit) << c.what;
        EXPECT_EQ(hit->object, &shelf) << c.what;
        EXPECT_NEAR(hit->point.y, 0, 1e-4) << c.what;
        EXPECT_FALSE(world().raycast({c.x + 10.5f, 5}, {0, -1}, 10, 1u, false)) << c.what;
    }
}

// Switched off between its move and the step, the collider is out of the world; back on, it
// stands where its object is.
TEST_F(PhysicsColliders, StaticColliderSwitchedOffAfterAMoveComesBackWhereItsObjectIs) {
    SceneObject& shelf = floor("Shelf");
    Collider& collider = *shelf.getComponent<Collider>();
    steps(1);
    shelf.setPosition({50, -0.5f, 0});
    // Switched off with the move not yet taken up by a step. That step must not put the shape back
    // into the world at 50.
    collider.setEnabled(false);
    steps(1);
    EXPECT_FALSE(world().raycast({50, 5}, {0, -1}, 10, 1u, false));
    // Moved while it is off, so on its return it has to take the object's present place and not
    // the last one it had in the world.
    shelf.setPosition({70, -0.5f, 0});
    collider.setEnabled(true);
    steps(1);
    auto hit = world().raycast({70, 5}, {0, -1}, 10, 1u, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &shelf);
    // One more move, to show that the shelf is still followed after having been off and on.
    shelf.setPosition({90, -0.5f, 0});
    steps(1);
    EXPECT_TRUE(world().raycast({90, 5}, {0, -1}, 10, 1u, false));
    // From its new centre the shelf covers 80 to 100, so a hit at 70 would mean the old shape had
    // stayed behind.
    EXPECT_FALSE(world().raycast({70, 5}, {0, -1}, 10, 1u, false));
}

TEST_F(PhysicsColliders, AttachToTheNearestBodyWhateverTheOrderAndScale) {
    floor("Ground");
    SceneObject& o = object("Player", {0, 3});
    // Added while the object has no body yet. Adding the body later must still bring this collider
    // over to it.
    auto& own = o.addComponent<CircleCollider>();  // before its body
    SceneObject& child = o.createChild("Feet");
    child.setLocalPosition({0, -1, 0});
    child.setLocalScale({0.5f, 0.5f, 1});
    child.addComponent<CircleCollider>();  // radius 0.5 scaled to 0.25
    Body& body = o.addComponent<Body>();
    steps(1);
    EXPECT_EQ(own.attachedBody(), &body);
    // The child has no body of its own, so its collider belongs to the one on its parent.
    EXPECT_EQ(child.getComponent<Collider>()->attachedBody(), &body);
    steps(100);
    // The feet hang 1 below the player and have a radius of 0.25, so they touch the ground at a
    // height of 1.25. The player's own circle then ends at 0.75 and touches nothing.
    EXPECT_NEAR(o.position().y, 1.25f, 0.03);  // standing on the small feet
    EXPECT_NEAR(child.position().y, 0.25f, 0.03);

    // A collider whose body is off stays out; it does not turn into a wall.
    body.setEnabled(false);
    steps(1);
    EXPECT_FALSE(own.isInWorld());
    EXPECT_FALSE(world().raycast({0, 5}, {0, -1}, 3, 1u));
    body.setEnabled(true);
    steps(1);
    EXPECT_EQ(own.attachedBody(), &body);
}

}  // namespace
}  // namespace physics_test
