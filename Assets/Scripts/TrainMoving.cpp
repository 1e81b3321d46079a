/*
 * Moves a train with one endless routine, whose handle lets a hit stop it and a reset start it
 * afresh. A second, short routine raises TrainSpeed for a while; the movement loop reads
 * TrainSpeed at each step, so a boost takes effect in the middle of a run. onStart has to come
 * first, because it saves the speed that both routines later restore.
 */
#include "TrainMoving.h"

#include "platform/anim/Animator.h"
#include "platform/app/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneObject.h"

TrainMoving::TrainMoving()
    : yAxisDestroyAnimation("Destroy_YAxis"), xAxisDestroyAnimation("Destroy_XAxis") {}

void TrainMoving::describe(platform::ComponentTypeBuilder<TrainMoving>& t) {
    t.field("TrainObject", &TrainMoving::TrainObject)
        .field("StartPoint", &TrainMoving::StartPoint)
        .field("EndPoint", &TrainMoving::EndPoint)
        .field("TrainSpeed", &TrainMoving::TrainSpeed)
        .field("speedBoostMultiplier", &TrainMoving::speedBoostMultiplier)
        .field("speedBoostDuration", &TrainMoving::speedBoostDuration)
        .field("DelayTime", &TrainMoving::DelayTime)
        .field("Offset", &TrainMoving::Offset)
        .field("ArrivalThreshold", &TrainMoving::ArrivalThreshold)
        .field("animator", &TrainMoving::animator)
        .field("BoxCollider", &TrainMoving::BoxCollider)
        .field("yAxisDestroyAnimation", &TrainMoving::yAxisDestroyAnimation)
        .field("xAxisDestroyAnimation", &TrainMoving::xAxisDestroyAnimation)
        .field("isDestroyed", &TrainMoving::isDestroyed)
        .field("rb", &TrainMoving::rb);
    t.operation("TrainSpeedUp", &TrainMoving::TrainSpeedUp)
        .operation("X_Animation", &TrainMoving::X_Animation)
        .operation("Y_Animation", &TrainMoving::Y_Animation)
        .operation("ResetObject", &TrainMoving::ResetObject);
}

void TrainMoving::onStart() {
    if (TrainObject && StartPoint) TrainObject->setPosition(StartPoint->position());
    // Saved before MoveRoutine starts, since each run copies this value back into TrainSpeed; left
    // at 0, it would keep the train standing.
    originalTrainSpeed = TrainSpeed;
    moveHandle = startRoutine(MoveRoutine());
}

platform::Routine TrainMoving::MoveRoutine() {
    // Offset is waited once per start of the routine, so also after each ResetObject, while
    // DelayTime separates the runs.
    co_await platform::seconds(Offset);
    for (;;) {
        // This is tested once per run, not per step. A missing reference ends the routine, and
        // only ResetObject starts another.
        if (isDestroyed || !rb || !StartPoint || !EndPoint) co_return;
        const platform::Vec3 start = StartPoint->position();
        const platform::Vec3 end = EndPoint->position();
        platform::Vec2 endPosition{end.x, end.y};
        if (TrainObject) TrainObject->setPosition({start.x, start.y, 0.0f});
        rb->setVelocity({0.0f, 0.0f});
        // A run begins at the saved speed, even if a boost is still counting down.
        TrainSpeed = originalTrainSpeed;
        // The first step of a run follows a wait of seconds and so takes the frame's time step;
        // every later one follows a physics step and takes that.
        while ((endPosition - rb->position()).length() > ArrivalThreshold) {
            const platform::Vec2 at = rb->position();
            const platform::Vec2 towards = endPosition - at;
            const float remaining = towards.length();
            const float d = TrainSpeed * engine().time().deltaTime();
            // The step is cut short so the train lands on the end instead of passing it. At speed
            // 5 and a time step of 0.02, d is 0.1: from 10 away the train covers a hundredth of
            // the way, from 0.06 away it goes straight to the end. The zero test comes first to
            // keep d / remaining from dividing by zero.
            const platform::Vec2 next = remaining == 0.0f || (d >= 0.0f && remaining <= d)
                                            ? endPosition
                                            : at + towards * (d / remaining);
            rb->moveTo(next);
            co_await platform::nextPhysicsStep();
        }
        co_await platform::seconds(DelayTime);
        endPosition = {};
    }
}

void TrainMoving::stopSpeedUp() {
    // With no boost running, TrainSpeed is left untouched.
    if (!speedUpHandle) return;
    stopRoutine(speedUpHandle);
    speedUpHandle = {};
    TrainSpeed = originalTrainSpeed;
}

void TrainMoving::TrainSpeedUp() {
    // Ending the running boost first keeps boosts from multiplying: at speed 10 and a multiplier
    // of 1.5, a second call gives 15 again, not 22.5, and the duration starts over.
    stopSpeedUp();
    speedUpHandle = startRoutine(SpeedUp());
}

platform::Routine TrainMoving::SpeedUp() {
    TrainSpeed *= speedBoostMultiplier;
    co_await platform::seconds(speedBoostDuration);
    // The routine clears its own handle at the end, so stopSpeedUp does not later take a finished
    // boost for a running one.
    speedUpHandle = {};
    TrainSpeed = originalTrainSpeed;
}

void TrainMoving::destroyWith(const std::string& state) {
    if (animator) animator->play(state);
    if (moveHandle) stopRoutine(moveHandle);
    stopSpeedUp();
    // The flag also ends a MoveRoutine at its next run check, and it stays set until ResetObject.
    isDestroyed = true;
    if (BoxCollider) BoxCollider->setEnabled(false);
}

void TrainMoving::X_Animation() {
    destroyWith(xAxisDestroyAnimation);
}

void TrainMoving::Y_Animation() {
    destroyWith(yAxisDestroyAnimation);
}

void TrainMoving::ResetObject() {
    // Cleared before the new routine starts, because MoveRoutine gives up when it finds the flag
    // set.
    isDestroyed = false;
    if (BoxCollider) BoxCollider->setEnabled(true);
    // The old routine has to stop first, or two of them would move the same body.
    if (moveHandle) stopRoutine(moveHandle);
    moveHandle = startRoutine(MoveRoutine());
    stopSpeedUp();
    if (TrainObject && StartPoint) TrainObject->setPosition(StartPoint->position());
    // The last travel step's move is still due at the next physics step and would carry the
    // train on from the start; a move to the start takes its place.
    if (rb && StartPoint) rb->moveTo({StartPoint->position().x, StartPoint->position().y});
    if (animator) animator->play("train_idle");
}
