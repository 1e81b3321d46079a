/*
 * Turns a train's contact into a push, a sound and a particle, all set off by the first contact
 * point. The start hook looks up the camera and applies the volume setting; the contact handler
 * later hands the camera to the visibility check and the audio source to StageObject. The boomed
 * flags are read at the moment of contact, so the shield stops answering once no bound balloon is
 * left unboomed.
 */
#include "ShieldTrainEffect.h"

#include "DataManager.h"
#include "GameManager.h"
#include "StageObject.h"
#include "ballonObject.h"
#include "ballonObject_Iron.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/Body.h"
#include "platform/physics/Contact.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"

void ShieldTrainEffect::describe(platform::ComponentTypeBuilder<ShieldTrainEffect>& t) {
    t.field("ballonObjectScriptHere", &ShieldTrainEffect::ballonObjectScriptHere)
        .field("ballonIronObectScriptHere", &ShieldTrainEffect::ballonIronObectScriptHere)
        .field("rb", &ShieldTrainEffect::rb)
        .field("force", &ShieldTrainEffect::force)
        .field("particle_Effect", &ShieldTrainEffect::particle_Effect)
        .field("audioSource", &ShieldTrainEffect::audioSource)
        .field("mainCamera", &ShieldTrainEffect::mainCamera)
        .field("gameManagerScriptHere", &ShieldTrainEffect::gameManagerScriptHere);
}

void ShieldTrainEffect::onStart() {
    mainCamera = platform::Camera::findMain(scene());
    DataManager::ApplyVolumeSetting(audioSource.get());
}

bool ShieldTrainEffect::balloonFloats() const {
    // Either reference may be empty; one bound balloon that has not boomed is enough, and with
    // none bound the shield does nothing.
    if (ballonIronObectScriptHere && !ballonIronObectScriptHere->boomed) return true;
    return ballonObjectScriptHere && !ballonObjectScriptHere->boomed;
}

void ShieldTrainEffect::onContactBegin(const platform::Contact& collision) {
    if (!collision.other || !collision.other->compareTag("train")) return;
    // front() below needs at least one point, hence the empty check.
    if (!balloonFloats() || collision.points.empty()) return;
    const platform::Vec2 p = collision.points.front().point;
    const platform::Vec3 s = object().position();
    const platform::Vec2 right = object().right();
    const platform::Vec2 up = object().up();
    if (rb) {
        // The sign comes from where the shield lies relative to the hit: shield x 5 and point x 3
        // push by +force along right, point x 7 by -force. A difference of zero counts as
        // positive.
        rb->addForce(s.x - p.x >= 0.0f ? right * force : right * -force);
        rb->addForce(s.y - p.y >= 0.0f ? up * force : up * -force);
    }
    StageObject::PlayContactSound(IsObjectVisible(), gameManagerScriptHere.get(),
                                  audioSource.get());
    SpawnParticleAtContactPoint(p);
}

bool ShieldTrainEffect::IsObjectVisible() const {
    return StageObject::IsVisible(mainCamera.get(), object());
}

void ShieldTrainEffect::SpawnParticleAtContactPoint(platform::Vec2 contactPoint) const {
    StageObject::SpawnParticle(*this, particle_Effect, contactPoint);
}
