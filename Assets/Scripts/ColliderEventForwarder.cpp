/*
 * Passes physics events on to the referenced TrainMoving: an iron contact picks one of two
 * animations by the direction of the hit, and a boost overlap calls TrainSpeedUp. Both handlers do
 * nothing once the train is destroyed. An iron contact with at least one point also spawns the
 * particle and goes through the contact sound, whichever animation was picked.
 */
#include "ColliderEventForwarder.h"

#include <cmath>

#include "DataManager.h"
#include "GameManager.h"
#include "StageObject.h"
#include "TrainMoving.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/Contact.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"

void ColliderEventForwarder::describe(platform::ComponentTypeBuilder<ColliderEventForwarder>& t) {
    t.field("trainMovingScriptHere", &ColliderEventForwarder::trainMovingScriptHere)
        .field("particle_Effect", &ColliderEventForwarder::particle_Effect)
        .field("audioSource", &ColliderEventForwarder::audioSource)
        .field("gameManagerScriptHere", &ColliderEventForwarder::gameManagerScriptHere)
        .field("mainCamera", &ColliderEventForwarder::mainCamera);
}

void ColliderEventForwarder::onStart() {
    // Looked up once at the start and kept for the visibility test behind each contact sound.
    mainCamera = platform::Camera::findMain(scene());
    DataManager::ApplyVolumeSetting(audioSource.get());
}

void ColliderEventForwarder::onContactBegin(const platform::Contact& collision) {
    TrainMoving* train = trainMovingScriptHere.get();
    if (!train || !collision.other || !collision.other->compareTag("iron") || train->isDestroyed)
        return;
    // Direction and particle position both come from the first point, so a contact without points
    // is ignored entirely.
    if (collision.points.empty()) return;
    const platform::ContactPoint& first = collision.points.front();
    // Absolute values treat opposite sides alike: a normal of (0, -1) or (0, 1) leads to
    // X_Animation, and (1, 0) or (-1, 0) to Y_Animation.
    const float across = std::abs(first.normal.x);
    const float along = std::abs(first.normal.y);
    // A hit at exactly 45° picks neither direction: the train runs on.
    if (along > across)
        train->X_Animation();
    else if (across > along)
        train->Y_Animation();
    SpawnParticleAtContactPoint(first.point);
    StageObject::PlayContactSound(IsObjectVisible(), gameManagerScriptHere.get(),
                                  audioSource.get());
}

void ColliderEventForwarder::onOverlapBegin(const platform::Overlap& overlap) {
    TrainMoving* train = trainMovingScriptHere.get();
    if (!train || !overlap.other || !overlap.other->compareTag("boost") || train->isDestroyed)
        return;
    train->TrainSpeedUp();
}

bool ColliderEventForwarder::IsObjectVisible() const {
    return StageObject::IsVisible(mainCamera.get(), object());
}

void ColliderEventForwarder::SpawnParticleAtContactPoint(platform::Vec2 contactPoint) const {
    StageObject::SpawnParticle(*this, particle_Effect, contactPoint);
}
