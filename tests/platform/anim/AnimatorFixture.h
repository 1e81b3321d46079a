#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationComponents.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/app/Engine.h"
#include "platform/core/Color.h"
#include "platform/scene/Scene.h"

namespace animtest {

// A component with one field of every kind a track can write, and two operations that events
// call; each call is kept with the frame it came in.
class Lamp : public platform::Component {
public:
    float glow = 0.0f;
    int level = 0;
    bool lit = false;
    std::string art = "off";
    platform::Color tint;
    platform::Vec2 drift;
    platform::Vec3 lean;
    std::vector<std::pair<std::string, std::int64_t>> heard;

    void Ping() { heard.push_back({"Ping", engine().time().frameCount()}); }
    void Pong() { heard.push_back({"Pong", engine().time().frameCount()}); }

    static void describe(platform::ComponentTypeBuilder<Lamp>& t) {
        t.field("glow", &Lamp::glow);
        t.field("level", &Lamp::level);
        t.field("lit", &Lamp::lit);
        t.field("art", &Lamp::art);
        t.field("tint", &Lamp::tint);
        t.field("drift", &Lamp::drift);
        t.field("lean", &Lamp::lean);
        t.operation("Ping", &Lamp::Ping);
        t.operation("Pong", &Lamp::Pong);
    }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& h : heard) out.push_back(h.first);
        return out;
    }
};

// An engine with the Animator and Lamp registered and the log captured. The scene is
// "Root" (Lamp, Animator) with a child "Child" (Lamp), both built before the scene goes live.
// Frames are 0.125 s, so normalised times come out exact.
struct AnimatorFixture : ::testing::Test {
    static constexpr float frameSeconds = 0.125f;

    platform::Engine engine{
        {std::filesystem::path(SKYROTOR_SOURCE_ASSETS), std::filesystem::temp_directory_path()}};
    std::shared_ptr<platform::AnimationLibrary> library;
    platform::SceneObject* root = nullptr;
    platform::SceneObject* child = nullptr;
    Lamp* lamp = nullptr;
    Lamp* childLamp = nullptr;
    platform::Animator* animator = nullptr;

    void SetUp() override {
        engine.log().setEchoToStderr(false);
        engine.log().startCapture();
        platform::registerAnimationComponents(engine.registry());
        engine.registry().add<Lamp>("Lamp");
        library = platform::AnimationLibrary::of(engine);
    }
    void TearDown() override {
        engine.setScene(std::make_unique<platform::Scene>(engine, "Empty"));
        library.reset();
    }

    // Builds the scene around a controller given as text; false when the text does not read.
    bool start(std::string_view controllerText) {
        bool read = library->addText("Test", controllerText) != nullptr;
        auto scene = std::make_unique<platform::Scene>(engine, "Anim");
        root = &scene->createObject("Root");
        lamp = &root->addComponent<Lamp>();
        child = &root->createChild("Child");
        childLamp = &child->addComponent<Lamp>();
        animator = &root->addComponent<platform::Animator>();
        animator->setController("Test");
        engine.setScene(std::move(scene));
        return read;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(frameSeconds);
    }

    bool logged(std::string_view text) { return engine.log().capturedContains(text); }
    std::string logText() {
        std::string text;
        for (const auto& line : engine.log().captured()) text += line.text + "\n";
        return text;
    }
};

}  // namespace animtest
