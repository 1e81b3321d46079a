#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "StageLayout.h"

// The same stage on Box2D alone: a b2World, a contact listener doing what the engine stage's
// components do, and nothing else.
class RawStage {
public:
    explicit RawStage(int copies);
    ~RawStage();

    void physicsStep();
    int bodyCount() const { return world_.GetBodyCount(); }
    long touches() const;

private:
    struct Listener;

    b2World world_{b2Vec2(0.0f, -9.81f)};
    std::unique_ptr<Listener> listener_;
    float t_ = 0;
};
