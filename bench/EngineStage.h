#pragma once

#include <memory>

#include "StageLayout.h"
#include "platform/app/Engine.h"
#include "platform/scene/Scene.h"

// The benchmark stage built the way the game builds its stages: scene objects with physics
// components, and game-like components that push bodies and answer contacts.
class EngineStage {
public:
    explicit EngineStage(int copies);
    ~EngineStage();

    // What the frame loop does for one physics step, and nothing else.
    void physicsStep();
    // A whole engine frame holding one physics step.
    void frame() { engine_.frame(stage::step); }

    int bodyCount() const;  // Box2D bodies in the world
    long touches() const;   // begins seen so far, a check that both worlds do the same work

private:
    platform::Engine engine_;
    platform::Scene* scene_ = nullptr;
    long touches_ = 0;
};
