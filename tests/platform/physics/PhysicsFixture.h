/*
 * Gives the physics tests a running engine with an empty scene, short ways to put objects in it,
 * and a component that logs what it is told. A test builds objects with object(), floor() and
 * ball(), adds a Recorder where events matter, advances time with steps() and then compares
 * positions and the log. Settings made between two calls of steps() take part from the next step
 * on.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/scene/Scene.h"

namespace physics_test {

using namespace platform;

// Seconds per frame, so 50 steps make one second and a body at 5 m/s moves 0.1 m in each.
constexpr float step = 0.02f;

// Writes every contact and overlap event it receives as "kind:other" and keeps the last
// contact of each kind.
struct Recorder : public Component {
    std::vector<std::string> events;
    // Grows together with events, so the same index in both describes one event.
    std::vector<std::int64_t> stepsOf;  // the physics step each event came in
    Contact begin, last, end;
    float objectYAtBegin = 0;
    // Counts contact and overlap continues together.
    int continues = 0;

    // An event without another object is logged with "?" as its name.
    void note(const char* kind, const SceneObject* other) {
        events.push_back(std::string(kind) + ":" + (other ? other->name() : "?"));
        stepsOf.push_back(engine().physicsStepCount());
    }
    void onContactBegin(const Contact& c) override {
        note("begin", c.other);
        begin = last = c;
        // Taken inside the callback, as the object may have moved on by the time the test looks.
        objectYAtBegin = object().position().y;
    }
    void onContactContinue(const Contact& c) override {
        note("continue", c.other);
        last = c;
        ++continues;
    }
    void onContactEnd(const Contact& c) override {
        note("end", c.other);
        end = c;
    }
    void onOverlapBegin(const Overlap& o) override { note("overlap-begin", o.other); }
    void onOverlapContinue(const Overlap& o) override {
        note("overlap-continue", o.other);
        ++continues;
    }
    void onOverlapEnd(const Overlap& o) override { note("overlap-end", o.other); }
    // Compares the whole text, so "begin:Ball" does not count "overlap-begin:Ball".
    int count(const std::string& event) const {
        int n = 0;
        for (const auto& e : events) n += e == event;
        return n;
    }
    static void describe(ComponentTypeBuilder<Recorder>&) {}
};

// A live, empty scene; objects added to it come alive at once.
struct PhysicsScene : ::testing::Test {
    Engine engine{{std::filesystem::temp_directory_path(), std::filesystem::temp_directory_path()}};
    Scene* scene = nullptr;

    void SetUp() override {
        engine.log().setEchoToStderr(false);
        auto made = std::make_unique<Scene>(engine, "Physics");
        // The engine takes ownership on the next line, so the plain pointer is fetched first; it
        // is valid while the engine keeps this scene.
        scene = made.get();
        engine.setScene(std::move(made));
    }

    PhysicsWorld& world() { return PhysicsWorld::of(*scene); }
    // Runs whole engine frames rather than the physics alone, so components get their callbacks as
    // in a running game.
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.frame(step);
    }

    SceneObject& object(const std::string& name, Vec2 at, int layer = 0) {
        SceneObject& o = scene->createObject(name);
        o.setPosition({at, 0});
        o.setLayer(layer);
        return o;
    }
    // A static 20 m wide floor whose top is at y = 0, without a Body.
    SceneObject& floor(const std::string& name = "Floor", int layer = 0) {
        SceneObject& o = object(name, {0, -0.5f}, layer);
        o.addComponent<BoxCollider>().setSize({20, 1});
        return o;
    }
    // Returns the body so that a caller can go on to set its velocity, mass or gravity.
    Body& ball(SceneObject& o, float radius = 0.5f, BodyKind kind = BodyKind::Dynamic) {
        Body& b = o.addComponent<Body>();
        b.setKind(kind);
        o.addComponent<CircleCollider>().setRadius(radius);
        return b;
    }
};

}  // namespace physics_test
