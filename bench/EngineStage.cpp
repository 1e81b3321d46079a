/*
 * Builds the benchmark scene from the stage constants and advances it one physics step at a time.
 * The constructor lays the requested copies side by side, hands the scene to the engine and runs
 * one zero-length frame so the components start. In a step the component hooks add forces and set
 * targets first, then the world is solved, then contacts and overlaps are dispatched to the
 * components. Walkers and zones of all copies share one counter, which touches() returns.
 */
#include "EngineStage.h"

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider.h"

using namespace platform;

namespace {

// Walks along the floor and turns round when it runs into something.
struct Walker : public Component {
    Body* body = nullptr;
    float heading = 1;
    long* touches = nullptr;
    void onPhysicsStep() override {
        // Speed is compared without its sign, so at or above the cap no push is given in either
        // direction.
        if (std::abs(body->velocity().x) < stage::walkerTopSpeed)
            body->addForce({heading * stage::walkerPush, 0});
    }
    void onContactBegin(const Contact& c) override {
        ++*touches;
        // The normal's x part must exceed 0.7, about 45 degrees, so landing on the floor does not
        // turn the walker. A normal pointing right sets heading to 1, away from something on the
        // left. The count is checked first because points[0] is read.
        if (c.contactCount > 0 && std::abs(c.points[0].normal.x) > 0.7f)
            heading = c.points[0].normal.x > 0 ? 1.0f : -1.0f;
    }
    static void describe(ComponentTypeBuilder<Walker>&) {}
};

// A kinematic platform gliding to and fro.
struct Mover : public Component {
    Body* body = nullptr;
    int index = 0;
    float ox = 0;
    float t = 0;
    void onPhysicsStep() override {
        // An own clock advanced by the fixed step, so the path depends on the number of steps and
        // not on real time.
        t += stage::step;
        body->moveTo(stage::moverTarget(index, t, ox));
    }
    static void describe(ComponentTypeBuilder<Mover>&) {}
};

// Lifts what stands in it and counts what is in it, as the game's zones do.
struct Zone : public Component {
    int inside = 0;
    long* touches = nullptr;
    void lift(const Overlap& o) {
        if (o.otherBody && o.otherBody->kind() == BodyKind::Dynamic)
            o.otherBody->addForce({0, stage::zoneLift});
    }
    void onOverlapBegin(const Overlap& o) override {
        ++inside;
        ++*touches;
        lift(o);
    }
    void onOverlapContinue(const Overlap& o) override { lift(o); }
    void onOverlapEnd(const Overlap&) override { --inside; }
    static void describe(ComponentTypeBuilder<Zone>&) {}
};

struct Pilot : public Component {
    Body* body = nullptr;
    float t = 0;
    void onPhysicsStep() override {
        t += stage::step;
        body->addForce(stage::pilotForce(body->mass(), body->position().y, t));
    }
    static void describe(ComponentTypeBuilder<Pilot>&) {}
};

SceneObject& at(Scene& scene, const std::string& name, Vec2 where) {
    SceneObject& o = scene.createObject(name);
    o.setPosition({where, 0});
    return o;
}

SceneObject& wall(Scene& scene, const std::string& name, stage::Box box, float ox) {
    SceneObject& o = at(scene, name, box.centre + Vec2{ox, 0});
    o.addComponent<BoxCollider>().setSize(box.size);
    return o;
}

// Positions in the world take the ox shift, so copies differ in place alone. Walkers and zones
// keep the touches pointer, which must stay valid while the scene is stepped.
void buildCopy(Scene& scene, float ox, long* touches) {
    wall(scene, "Floor", stage::floorBox, ox);
    wall(scene, "LeftWall", stage::leftWall, ox);
    wall(scene, "RightWall", stage::rightWall, ox);
    SceneObject& ceiling = wall(scene, "Ceiling", stage::ceiling, ox);
    // The balloons' joints connect to a Body, so the ceiling needs one; being static, it holds
    // them without moving.
    Body& hook = ceiling.addComponent<Body>();
    hook.setKind(BodyKind::Static);
    SceneObject& ramp = at(scene, "Ramp", stage::rampAt + Vec2{ox, 0});
    ramp.addComponent<PolygonCollider>().setPoints(
        {std::begin(stage::rampPoints), std::end(stage::rampPoints)});

    for (int i = 0; i < stage::balloonCount; ++i) {
        SceneObject& o =
            at(scene, "Balloon" + std::to_string(i), stage::balloonAt(i) + Vec2{ox, 0});
        Body& b = o.addComponent<Body>();
        b.setVelocity(stage::balloonKick(i));
        o.addComponent<CircleCollider>().setRadius(stage::balloonRadius);
        auto& joint = o.addComponent<DistanceJoint>();
        joint.setConnectedBody(&hook);
        // The anchor is relative to the ceiling. Both terms contain ox, so it cancels: a hook at x
        // 3 and a ceiling at x 1 give 2, and so do 53 and 51 in a copy shifted by 50.
        joint.setConnectedAnchor(stage::balloonHook(i) + Vec2{ox, 0} - ceiling.position().xy());
        joint.setBreakForce(stage::balloonBreakForce);
    }
    for (int i = 0; i < stage::walkerCount; ++i) {
        SceneObject& o = at(scene, "Walker" + std::to_string(i), stage::walkerAt(i) + Vec2{ox, 0});
        Body& b = o.addComponent<Body>();
        b.setFixedRotation(true);
        o.addComponent<BoxCollider>().setSize(stage::walkerSize);
        auto& walker = o.addComponent<Walker>();
        walker.body = &b;
        walker.heading = stage::walkerHeading(i);
        walker.touches = touches;
    }
    for (int i = 0; i < stage::moverCount; ++i) {
        SceneObject& o = at(scene, "Mover" + std::to_string(i), stage::moverBase(i) + Vec2{ox, 0});
        Body& b = o.addComponent<Body>();
        b.setKind(BodyKind::Kinematic);
        o.addComponent<BoxCollider>().setSize(stage::moverSize);
        auto& mover = o.addComponent<Mover>();
        mover.body = &b;
        mover.index = i;
        // The mover's target is worked out anew in each step, so it needs its copy's shift then
        // too, not just at creation.
        mover.ox = ox;
    }
    for (int i = 0; i < stage::zoneCount; ++i) {
        SceneObject& o = at(scene, "Zone" + std::to_string(i), stage::zoneAt(i) + Vec2{ox, 0});
        auto& box = o.addComponent<BoxCollider>();
        box.setSize(stage::zoneSize);
        box.setTrigger(true);
        o.addComponent<Zone>().touches = touches;
    }

    SceneObject& character = at(scene, "MainBody", stage::characterAt + Vec2{ox, 0});
    Body& main = character.addComponent<Body>();
    character.addComponent<CircleCollider>().setRadius(stage::characterRadius);
    SceneObject& stuck = character.createChild("StuckZone");
    auto& deadzone = stuck.addComponent<CircleCollider>();
    deadzone.setRadius(stage::stuckZoneRadius);
    deadzone.setTrigger(true);
    stuck.addComponent<Zone>().touches = touches;
    auto& pilot = character.addComponent<Pilot>();
    pilot.body = &main;
    SceneObject& propeller = at(scene, "Propeller", stage::propellerAt + Vec2{ox, 0});
    propeller.addComponent<Body>();
    propeller.addComponent<BoxCollider>().setSize(stage::propellerSize);
    propeller.addComponent<DistanceJoint>().setConnectedBody(&main);
}

}  // namespace

EngineStage::EngineStage(int copies)
    : engine_({std::filesystem::temp_directory_path(), std::filesystem::temp_directory_path()}) {
    auto scene = std::make_unique<Scene>(engine_, "Bench");
    // The plain pointer is taken before the move gives ownership to the engine; it stays valid
    // while the engine keeps this scene.
    scene_ = scene.get();
    for (int c = 0; c < copies; ++c) buildCopy(*scene_, c * stage::copyWidth, &touches_);
    engine_.setScene(std::move(scene));
    engine_.frame(0.0f);  // runs the starts
}

EngineStage::~EngineStage() = default;

void EngineStage::physicsStep() {
    // Forces must be added before the solver runs, and what it finds is dispatched after it. The
    // flag spans the whole sequence and is cleared at the end.
    engine_.time().setInPhysicsStep(true);
    scene_->runPhysicsStepHooks();
    platform::PhysicsWorld::of(*scene_).step(stage::step);
    platform::PhysicsWorld::of(*scene_).dispatchEvents();
    engine_.time().setInPhysicsStep(false);
}

// Box2D bodies, as the raw world counts them: one per Body, one per collider without a Body.
int EngineStage::bodyCount() const {
    int count = static_cast<int>(scene_->findComponents<Body>().size());
    // The bool adds 1 for a collider in the world without a Body, such as the floor; a walker's
    // box adds 0, as its Body is already counted.
    for (Collider* c : scene_->findComponents<Collider>())
        count += c->isInWorld() && !c->attachedBody();
    return count;
}

long EngineStage::touches() const {
    return touches_;
}
