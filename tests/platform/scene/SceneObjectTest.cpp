/*
 * Checks the scene tree as built in code: world poses, searches, activation and hook order, and
 * operations called by name. Most tests start from a scene that is not yet live, which is enough
 * for poses and searches. Those that need hooks or timed calls move the scene into the engine with
 * setScene and then advance it with engine.frame. References to objects and components taken
 * before the move stay valid after it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {

// Counts are kept per instance, so a test can tell which of two components received a hook.
struct Counter : public Component {
    int created = 0, enabled = 0, disabled = 0, started = 0, destroyed = 0;
    void onCreate() override { ++created; }
    void onEnable() override { ++enabled; }
    void onDisable() override { ++disabled; }
    void onStart() override { ++started; }
    void onDestroy() override { ++destroyed; }
    static void describe(ComponentTypeBuilder<Counter>&) {}
};
struct Marker : public Component {
    static void describe(ComponentTypeBuilder<Marker>&) {}
};

// The scene is built with a reference to the engine, so engine must be declared first; members are
// destroyed in reverse order, so the scene goes first. After a test moves the scene into the
// engine, this pointer is null.
struct SceneObjects : ::testing::Test {
    Engine engine{{std::filesystem::temp_directory_path(), std::filesystem::temp_directory_path()}};
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(engine, "Objects");
};

// The child's local 1, 0 is scaled by 2 to 2, 0, turned by 90 degrees to 0, 2, then shifted by the
// parent's 1, 2, which gives 1, 4. Setting a world position has to undo the same steps to find the
// local one.
TEST_F(SceneObjects, WorldPoseComposesThroughParents) {
    SceneObject& parent = scene->createObject("P");
    parent.setPosition({1, 2, 0});
    parent.setRotation(90);
    parent.setLocalScale({2, 2, 1});
    SceneObject& child = parent.createChild("C");
    child.setLocalPosition({1, 0, 0});
    Vec3 p = child.position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 4, 1e-5);
    EXPECT_NEAR(child.right().y, 1, 1e-6);
    EXPECT_NEAR(child.up().x, -1, 1e-6);
    child.setPosition({5, 5, 0});
    EXPECT_NEAR(child.position().x, 5, 1e-5);
    EXPECT_NEAR(child.position().y, 5, 1e-5);
    child.setParent(nullptr);  // keeps its world pose
    EXPECT_NEAR(child.position().x, 5, 1e-5);
    EXPECT_NEAR(child.rotation(), 90, 1e-5);
    EXPECT_EQ(scene->roots().size(), 2u);
}

// The find calls skip inactive objects, while findPath reaches them. A name without a slash
// matches at any depth, so "C" finds A's child.
TEST_F(SceneObjects, SearchesSeeActiveObjectsInHierarchyOrder) {
    SceneObject& a = scene->createObject("A");
    a.setTag("wall");
    SceneObject& b = a.createChild("B");
    b.setTag("wall");
    b.addComponent<Marker>();
    SceneObject& c = a.createChild("C");
    c.addComponent<Marker>();
    c.addComponent<Marker>();
    EXPECT_EQ(scene->findWithTag("wall"), &a);
    EXPECT_EQ(scene->findAllWithTag("wall").size(), 2u);
    EXPECT_EQ(scene->find("A/C"), &c);
    EXPECT_EQ(scene->find("C"), &c);
    EXPECT_EQ(a.getComponentsInChildren<Marker>().size(), 3u);
    EXPECT_EQ(a.getComponentInChildren<Marker>(), b.getComponent<Marker>());
    // Only B's own Marker drops out, leaving C's two. Passing true brings the inactive one back.
    b.setActive(false);
    EXPECT_EQ(scene->findAllWithTag("wall").size(), 1u);
    EXPECT_EQ(scene->find("B"), nullptr);
    EXPECT_EQ(scene->findPath("A/B"), &b);
    EXPECT_EQ(a.getComponentsInChildren<Marker>().size(), 2u);
    EXPECT_EQ(a.getComponentsInChildren<Marker>(true).size(), 3u);
    EXPECT_EQ(c.path(), "A/C");
}

// The first root named A has no B, so the search must go back and try the second one instead of
// giving up at the first match.
TEST_F(SceneObjects, PathsTrySiblingsOfTheSameNameInTurn) {
    SceneObject& first = scene->createObject("A");
    first.createChild("Only");
    SceneObject& second = scene->createObject("A");
    SceneObject& deep = second.createChild("B").createChild("C");
    EXPECT_EQ(scene->findPath("A"), &first);
    EXPECT_EQ(scene->findPath("A/B/C"), &deep);
    EXPECT_EQ(second.findChild("B/C"), &deep);
    EXPECT_EQ(first.findChild("B/C"), nullptr);
    EXPECT_EQ(scene->findPath("A/B/Nowhere"), nullptr);
}

TEST_F(SceneObjects, SearchByRegisteredClassSkipsObjectsWaitingToBeDestroyed) {
    engine.registry().add<Marker>("Marker");
    const ComponentType& marker = *engine.registry().find("Marker");
    SceneObject& root = scene->createObject("Root");
    Marker& own = root.addComponent<Marker>();
    SceneObject& doomed = root.createChild("Doomed");
    doomed.addComponent<Marker>();
    Marker& belowDoomed = doomed.createChild("Below").addComponent<Marker>();
    SceneObject& off = root.createChild("Off");
    off.addComponent<Marker>();
    off.setActive(false);
    Marker& last = root.createChild("Last").addComponent<Marker>();
    root.addComponent<Counter>();
    // The object stays in the tree for now, which is why the search can still pass through it. Its
    // own Marker is left out, yet the one on its child Below is found; Off is left out because it
    // is inactive.
    scene->destroy(doomed);
    EXPECT_EQ(root.getComponentsInChildren(marker),
              (std::vector<Component*>{&own, &belowDoomed, &last}));
}

TEST_F(SceneObjects, LifecycleHooksFollowActivation) {
    SceneObject& a = scene->createObject("A");
    SceneObject& hidden = a.createChild("Hidden");
    hidden.setActive(false);
    Counter& top = a.addComponent<Counter>();
    Counter& late = hidden.addComponent<Counter>();
    EXPECT_EQ(top.created, 0);  // nothing runs before the scene is live
    engine.setScene(std::move(scene));
    EXPECT_EQ(top.created, 1);
    EXPECT_EQ(top.enabled, 1);
    EXPECT_EQ(late.created, 0);  // created the first time its object is active
    // onStart waits for a frame, whereas onCreate and onEnable have already run inside setScene.
    engine.frame(0.02f);
    EXPECT_EQ(top.started, 1);

    hidden.setActive(true);
    EXPECT_EQ(late.created, 1);
    EXPECT_EQ(late.enabled, 1);
    // Deactivating A also disables the component on Hidden, whose own flag does not change. No
    // frame has run since Hidden was activated, so its onStart is still pending and runs only
    // after A is active again.
    a.setActive(false);
    EXPECT_EQ(late.disabled, 1);
    EXPECT_EQ(top.disabled, 1);
    a.setActive(true);
    EXPECT_EQ(late.created, 1);
    EXPECT_EQ(top.enabled, 2);
    engine.frame(0.02f);
    EXPECT_EQ(late.started, 1);
    EXPECT_EQ(top.started, 1);  // start runs once

    top.setEnabled(false);
    EXPECT_EQ(top.disabled, 2);
    // Removal is complete after the next frame. From then on top may refer to a dead component, so
    // the check asks the object instead.
    engine.scene()->destroy(top);
    engine.frame(0.02f);
    EXPECT_EQ(a.getComponent<Counter>(), nullptr);
}

TEST_F(SceneObjects, OperationsAreCalledByName) {
    struct Op : public Component {
        int calls = 0;
        void Go() { ++calls; }
        static void describe(ComponentTypeBuilder<Op>& t) { t.operation("Go", &Op::Go); }
    };
    engine.log().setEchoToStderr(false);
    // Capture has to begin before the failing call, or its message could not be found afterwards.
    engine.log().startCapture();
    engine.registry().add<Op>("Op");
    Op& op = scene->createObject("A").addComponent<Op>();
    engine.setScene(std::move(scene));
    EXPECT_TRUE(op.callOperation("Go"));
    EXPECT_FALSE(op.callOperation("Missing"));
    EXPECT_TRUE(engine.log().capturedContains("\"Missing\""));
    // The delay is 0.05: after 0.04 the count is still 1 from the direct call, and after 0.06 in
    // total the delayed call has run.
    op.callLater("Go", 0.05f);
    engine.frame(0.04f);
    EXPECT_EQ(op.calls, 1);
    engine.frame(0.02f);
    EXPECT_EQ(op.calls, 2);
}

}  // namespace

namespace {

// Overrides declared privately, protectedly, or by a base between the class and Component must
// all be found: a missed one is a hook that silently never runs.
std::vector<std::string> hookTrace;
class PrivateFrame : public Component {
    void onFrame() override { hookTrace.push_back("private-frame"); }
};
class ProtectedLate : public Component {
protected:
    void onLateFrame() override { hookTrace.push_back("protected-late"); }
};
struct MiddleStep : public Component {
    void onPhysicsStep() override { hookTrace.push_back("inherited-step"); }
};
// Declares no hook itself, so its step is found only if the base class is considered too.
struct InheritsStep : public MiddleStep {};
struct NoHooks : public Component {};

// The first frame lets start-up finish, and the trace is cleared so that only the second is
// measured. That one lasts exactly one fixed step. The passes go physics step, frame, late frame,
// so ProtectedLate comes last although one was added first.
TEST(HookPasses, EveryOverrideRunsInCreationOrderWhereverItIsDeclared) {
    hookTrace.clear();
    Engine engine{{std::filesystem::temp_directory_path(), std::filesystem::temp_directory_path()}};
    auto scene = std::make_unique<Scene>(engine, "Hooks");
    SceneObject& o = scene->createObject("O");
    o.addComponent<ProtectedLate>();
    o.addComponent<NoHooks>();
    o.addComponent<InheritsStep>();
    o.addComponent<PrivateFrame>();
    o.addComponent<ProtectedLate>();
    engine.setScene(std::move(scene));
    engine.frame(0.0f);
    hookTrace.clear();
    engine.frame(Time::fixedStep);
    EXPECT_EQ(hookTrace, (std::vector<std::string>{"inherited-step", "private-frame",
                                                   "protected-late", "protected-late"}));
}

// A cached world pose must be refreshed when any ancestor changes and left alone otherwise. The
// steps build on each other, so each expected position depends on all changes before it.
TEST_F(SceneObjects, CachedWorldPoseFollowsEveryChangeAboveIt) {
    SceneObject& top = scene->createObject("Top");
    SceneObject& mid = top.createChild("Mid");
    SceneObject& leaf = mid.createChild("Leaf");
    SceneObject& other = scene->createObject("Other");
    mid.setLocalPosition({1, 0, 0});
    leaf.setLocalPosition({1, 0, 0});
    EXPECT_NEAR(leaf.position().x, 2, 1e-5);  // cached from here on
    const std::uint32_t seen = leaf.poseVersion();

    other.setPosition({9, 9, 0});
    EXPECT_EQ(leaf.poseVersion(), seen);  // a move elsewhere leaves it alone

    struct Step {
        const char* what;
        // A plain function pointer takes only lambdas without captures, so the objects are passed
        // as arguments.
        void (*change)(SceneObject& top, SceneObject& mid, SceneObject& other);
        Vec2 leafAt;
        float leafRotation;
    } steps[] = {
        {"top moved",
         [](SceneObject& t, SceneObject&, SceneObject&) {
             // Leaf goes from 2, 0 to 2, 3.
             t.setPosition({0, 3, 0});
         },
         {2, 3},
         0},
        {"mid turned",
         [](SceneObject&, SceneObject& m, SceneObject&) { m.setLocalRotation(90); },
         {1, 4},
         90},
        {"top scaled",
         [](SceneObject& t, SceneObject&, SceneObject&) {
             // Mid's offset doubles, putting it at 2, 3, and leaf's turned offset becomes 0, 2,
             // which gives 2, 5.
             t.setLocalScale({2, 2, 1});
         },
         {2, 5},
         90},
        {"mid reparented under other (keeps its world position and turn, not top's scale)",
         [](SceneObject&, SceneObject& m, SceneObject& o) { m.setParent(&o); },
         {2, 4},
         90},
        {"other moved",
         [](SceneObject&, SceneObject&, SceneObject& o) {
             // Other was at 9, 9, so this shifts everything below it by 1 in x, and leaf goes from
             // 2, 4 to 3, 4.
             o.setPosition({10, 9, 0});
         },
         {3, 4},
         90},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const std::uint32_t before = leaf.poseVersion();
        s.change(top, mid, other);
        // The version is checked before the position is read again, so the change must show
        // without a pose query in between.
        EXPECT_NE(leaf.poseVersion(), before);
        EXPECT_NEAR(leaf.position().x, s.leafAt.x, 1e-4);
        EXPECT_NEAR(leaf.position().y, s.leafAt.y, 1e-4);
        EXPECT_NEAR(leaf.rotation(), s.leafRotation, 1e-4);
    }
}

}  // namespace
