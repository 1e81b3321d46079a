/*
 * Gives an iron block its impact effects. A contact passes three gates in turn, the cooldown flag,
 * the wall tag and the force, and then sets off particles, camera shake and sound before
 * StartCooldown closes the first gate for a while. ResetPosition moves the block back and stops
 * it.
 */
#include "ironScript.h"

#include "CameraMoving.h"
#include "DataManager.h"
#include "GameManager.h"
#include "StageObject.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/Body.h"
#include "platform/physics/Contact.h"
#include "platform/scene/SceneObject.h"

ironScript::ironScript() = default;

void ironScript::describe(platform::ComponentTypeBuilder<ironScript>& t) {
    t.field("impactThreshold", &ironScript::impactThreshold)
        .field("cooldownTime", &ironScript::cooldownTime)
        .field("OriginalPosition", &ironScript::OriginalPosition)
        .field("BodyPosition", &ironScript::BodyPosition)
        .field("rb", &ironScript::rb)
        .field("cameraScript", &ironScript::cameraScript)
        .field("audioSource", &ironScript::audioSource)
        .field("gameManagerScriptHere", &ironScript::gameManagerScriptHere)
        .field("col_Effect_1", &ironScript::col_Effect_1)
        .field("col_Effect_2", &ironScript::col_Effect_2);
    t.operation("ResetPosition", &ironScript::ResetPosition);
}

void ironScript::onCreate() {
    // Replaces whatever was set in the registered rb field with the body on this same object.
    rb = object().getComponent<platform::Body>();
}

void ironScript::onStart() {
    DataManager::ApplyVolumeSetting(audioSource.get());
}

void ironScript::onContactBegin(const platform::Contact& collision) {
    if (!canTriggerEffect || !collision.other || !collision.other->compareTag("wall")) return;
    // A report without points gives NaN, which is never at or above the threshold.
    if (!(CalculateImpactForce(collision) >= impactThreshold)) return;
    // front() needs at least one point. The force test above ensures it, because a contact without
    // points yields NaN and has already returned.
    SpawnParticleAtContactPoint(collision.points.front().point);
    TriggerEffect();
    startRoutine(StartCooldown());
}

float ironScript::CalculateImpactForce(const platform::Contact& collision) const {
    return StageObject::ImpactForce(collision);
}

void ironScript::SpawnParticleAtContactPoint(platform::Vec2 contactPoint) {
    StageObject::SpawnParticle(*this, col_Effect_1, contactPoint);
    StageObject::SpawnParticle(*this, col_Effect_2, contactPoint);
}

void ironScript::TriggerEffect() {
    if (cameraScript) cameraScript->Shakebig();
    GameManager::PlayEffect(gameManagerScriptHere.get(), audioSource.get());
}

// With the default 0.5 seconds, a hit at 0.3 after the last effect is ignored and one at 0.6 sets
// off a new one.
platform::Routine ironScript::StartCooldown() {
    canTriggerEffect = false;
    co_await platform::seconds(cooldownTime);
    canTriggerEffect = true;
}

// canTriggerEffect is not touched, so a cooldown already under way runs on through the reset.
void ironScript::ResetPosition() {
    if (BodyPosition && OriginalPosition) BodyPosition->setPosition(OriginalPosition->position());
    if (rb) rb->setVelocity({0.0f, 0.0f});
}
