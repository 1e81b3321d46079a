/*
 * Sets the body's horizontal velocity anew in the frame hook from moveDirection, which contact
 * handling flips, so a turn takes effect at the next frame.
 */
#include "wallMonster.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/physics/Body.h"
#include "platform/physics/Contact.h"
#include "platform/scene/SceneObject.h"

wallMonster::wallMonster() = default;

void wallMonster::describe(platform::ComponentTypeBuilder<wallMonster>& t) {
    t.field("animator", &wallMonster::animator)
        .field("OriginalPosition", &wallMonster::OriginalPosition)
        .field("moveDirection", &wallMonster::moveDirection)
        .field("StartToRight", &wallMonster::StartToRight)
        .field("rb", &wallMonster::rb)
        .field("moveSpeed", &wallMonster::moveSpeed);
    t.operation("ResetPosition", &wallMonster::ResetPosition);
}

void wallMonster::onFrame() {
    if (!rb) return;
    // StartToRight picks the sign: with moveDirection.x 1 and moveSpeed 2, true gives 2 and false
    // gives -2; a flip reverses either.
    const float x = StartToRight ? moveDirection.x * moveSpeed : -moveDirection.x * moveSpeed;
    // Passing the current y back leaves falling to the physics.
    rb->setVelocity({x, rb->velocity().y});
}

void wallMonster::onContactBegin(const platform::Contact& collision) {
    if (!collision.other ||
        (!collision.other->compareTag("wall") && !collision.other->compareTag("iron")))
        return;
    for (const platform::ContactPoint& point : collision.points) {
        // One side-on point is enough, and returning there keeps a second one from flipping the
        // direction back.
        if (std::abs(point.normal.x) > std::abs(point.normal.y)) {
            moveDirection = -moveDirection;
            return;
        }
    }
}

void wallMonster::ChangeDirection() {
    moveDirection = -moveDirection;
}

void wallMonster::ResetPosition() {
    if (animator) animator->play("wallMonster", 0, 0.0f);
    if (OriginalPosition) object().setPosition(OriginalPosition->position());
}
