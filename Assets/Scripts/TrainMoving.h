#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Vec2.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class Animator;
class Body;
class BoxCollider;
class SceneObject;
}  // namespace platform

// A train that runs from its start marker to its end marker at TrainSpeed, one step of movement
// per physics step, waits DelayTime there and runs again from the start. A speed pad speeds it
// up for a while; an iron hit destroys it where it stands until the stage is reset.
class TrainMoving : public platform::Component {
public:
    TrainMoving();
    static void describe(platform::ComponentTypeBuilder<TrainMoving>& t);

    platform::Ref<platform::SceneObject> TrainObject;
    platform::Ref<platform::SceneObject> StartPoint;
    platform::Ref<platform::SceneObject> EndPoint;
    float TrainSpeed = 0.0f;

private:
    float originalTrainSpeed = 0.0f;
    float speedBoostMultiplier = 1.5f;
    float speedBoostDuration = 1.5f;
    platform::RoutineHandle speedUpHandle;

public:
    float DelayTime = 0.0f;
    float Offset = 0.0f;
    float ArrivalThreshold = 0.01f;

private:
    platform::Ref<platform::Animator> animator;

public:
    platform::Ref<platform::BoxCollider> BoxCollider;

private:
    std::string yAxisDestroyAnimation;
    std::string xAxisDestroyAnimation;

public:
    bool isDestroyed = false;

private:
    platform::RoutineHandle moveHandle;

public:
    platform::Ref<platform::Body> rb;

    void TrainSpeedUp();
    void X_Animation();
    void Y_Animation();
    void ResetObject();

private:
    void onStart() override;
    platform::Routine MoveRoutine();
    platform::Routine SpeedUp();
    void destroyWith(const std::string& state);
    void stopSpeedUp();
};
