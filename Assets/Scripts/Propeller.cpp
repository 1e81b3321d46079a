/*
 * Answers contacts of its body with a push away, particles, a crash sound, a scare animation and a
 * camera shake. The other object's tag decides how: wood and spike are answered once, weakly, as
 * the contact begins, and a second group of tags repeatedly while it lasts. For those,
 * onContactContinue stores a record and starts a routine that handles it at intervals until
 * onContactEnd clears the flag they share.
 */
#include "Propeller.h"

#include <cmath>

#include "CameraMoving.h"
#include "DataManager.h"
#include "GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/app/Engine.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Angles.h"
#include "platform/physics/Body.h"
#include "platform/scene/SceneObject.h"

void Propeller::describe(platform::ComponentTypeBuilder<Propeller>& t) {
    t.field("MainBody", &Propeller::MainBody)
        .field("force", &Propeller::force)
        .field("particleEffectTemplate", &Propeller::particleEffectTemplate)
        .field("GlowTemplate2", &Propeller::GlowTemplate2)
        .field("Crash_Sound", &Propeller::Crash_Sound)
        .field("Propeller_Audio_Source", &Propeller::Propeller_Audio_Source)
        .field("SpinSouce", &Propeller::SpinSouce)
        .field("Volume", &Propeller::Volume)
        .field("ScaredAniHere", &Propeller::ScaredAniHere)
        .field("cameraMoveScriptHere", &Propeller::cameraMoveScriptHere)
        .field("gameManagerScriptHere", &Propeller::gameManagerScriptHere);
}

void Propeller::onStart() {
    rb = object().getComponent<platform::Body>();
    DataManager* data = DataManager::Instance();
    // Turns the setting into a factor, 7 into 0.7. Each source's own volume is multiplied by it
    // and written back, so a second run would scale it twice.
    Volume = float(data ? data->dataSetting.Volume : DataSetting().Volume) * 0.1f;
    using Kind = DataManager::SoundKind;
    if (Propeller_Audio_Source)
        Propeller_Audio_Source->setVolume(
            DataManager::ApplyShare(Propeller_Audio_Source->volume() * Volume, Kind::Effect));
    if (SpinSouce)
        SpinSouce->setVolume(DataManager::ApplyShare(SpinSouce->volume() * Volume, Kind::Effect));
}

// The side is judged along the world axes, but the force acts along the object's own right and up.
// With force 100 and k 0.02, a point to the right and below gives 2 toward the object's left and 2
// up, however far off it is.
void Propeller::pushAway(platform::Vec2 collisionPoint, float k) {
    if (!rb) return;
    platform::Vec3 c = object().position();
    platform::Vec2 right = object().right();
    platform::Vec2 up = object().up();
    float push = force * k;
    rb->addForce(collisionPoint.x - c.x >= 0.0f ? right * -push : right * push);
    rb->addForce(collisionPoint.y - c.y >= 0.0f ? up * -push : up * push);
}

void Propeller::onContactBegin(const platform::Contact& contact) {
    if (!contact.other || contact.points.empty()) return;
    // Neither tag appears in HandleCollision, so no contact is answered both here and by the
    // routine.
    if (!contact.other->compareTag("wood") && !contact.other->compareTag("spike")) return;
    platform::Vec2 q = contact.points.front().point;
    platform::Vec2 n = contact.points.front().normal;
    pushAway(q, 0.02f);
    SpawnParticles(q, n);
    PlayCrashSound();
    // Leaves the game-over state alone: a scare started on layer 1 would replace it.
    if (ScaredAniHere && ScaredAniHere->currentState(1).name != "GameOverCharacterAnimation")
        ScaredAniHere->play("Scared_Ani", 1);
    if (cameraMoveScriptHere) cameraMoveScriptHere->ShakeVeryWeak();
}

void Propeller::onContactContinue(const platform::Contact& contact) {
    // The flag admits one record and one routine at a time. Until a contact ends, the routine
    // keeps pushing from the point first recorded.
    if (isColliding) return;
    isColliding = true;
    currentCollision = ContactRecord{contact.other, contact.points};
    startRoutine(StayCheckRoutine());
}

void Propeller::onContactEnd(const platform::Contact&) {
    // Whichever contact ends, the record goes; if another still lasts, the next onContactContinue
    // records that one.
    currentCollision.reset();
    isColliding = false;
}

platform::Routine Propeller::StayCheckRoutine() {
    while (isColliding) {
        if (currentCollision) HandleCollision(*currentCollision);
        co_await platform::seconds(stayCheckInterval);
    }
}

void Propeller::HandleCollision(const ContactRecord& collision) {
    platform::SceneObject* other = collision.other.get();
    // The other object can be destroyed while its contact is on record, which leaves the Ref null.
    if (!other || collision.points.empty()) return;
    platform::Vec2 q = collision.points.front().point;
    platform::Vec2 n = collision.points.front().normal;
    const std::string& tag = other->tag();
    if (tag == "wall" || tag == "shield" || tag == "train" || tag == "iron")
        HandleWallCollision(q, n);
    else if (tag == "lion" || tag == "rock" || tag == "dragon")
        HandleLionCollision(q, n);
    else if (tag == "wall2")
        HandleWall2Collision(q, n);
}

void Propeller::HandleWallCollision(platform::Vec2 collisionPoint, platform::Vec2 normal) {
    answerLasting(collisionPoint, normal, 1.0f, &CameraMoving::Shake);
}

void Propeller::HandleLionCollision(platform::Vec2 collisionPoint, platform::Vec2 normal) {
    answerLasting(collisionPoint, normal, 0.4f, &CameraMoving::ShakeWeak);
}

void Propeller::HandleWall2Collision(platform::Vec2 collisionPoint, platform::Vec2 normal) {
    answerLasting(collisionPoint, normal, 0.6f, &CameraMoving::ShakeWeak);
}

// The lasting kinds differ only in push and shake. Their factors, 0.4 to 1.0, are 20 to 50 times
// the 0.02 of a first contact.
void Propeller::answerLasting(platform::Vec2 collisionPoint, platform::Vec2 normal, float k,
                              void (CameraMoving::*shake)()) {
    pushAway(collisionPoint, k);
    SpawnParticles(collisionPoint, normal);
    PlayCrashSound();
    if (ScaredAniHere) ScaredAniHere->play("Scared_Ani", 1);
    if (cameraMoveScriptHere) (cameraMoveScriptHere.get()->*shake)();
}

void Propeller::SpawnParticles(platform::Vec2 collisionPoint, platform::Vec2 normal) {
    platform::Vec3 at{collisionPoint.x, collisionPoint.y, 0.0f};
    platform::SceneObject* particles =
        particleEffectTemplate.empty() ? nullptr : engine().instantiate(particleEffectTemplate, at);
    if (!GlowTemplate2.empty()) engine().instantiate(GlowTemplate2, at);
    // Turns the effect's up side along the surface normal: (0, 1) gives 90 - 90 = 0 and (1, 0)
    // gives -90. The glow is left unturned.
    if (particles)
        particles->setRotation(platform::radiansToDegrees(std::atan2(normal.y, normal.x)) - 90.0f);
}

void Propeller::PlayCrashSound() {
    if (Crash_Sound.empty()) return;
    if (Propeller_Audio_Source) {
        int onOff = gameManagerScriptHere ? gameManagerScriptHere->Sound_On_Off : 1;
        Propeller_Audio_Source->setVolume(Propeller_Audio_Source->volume() * float(onOff));
    }
    // Drawn before the source is checked, so the random sequence advances the same with or without
    // one.
    int index = engine().random().rangeInt(0, 2);
    // The stages ship three crash clips; a shorter list stays silent on the missing draws.
    if (!Propeller_Audio_Source || std::size_t(index) >= Crash_Sound.size()) return;
    Propeller_Audio_Source->setClip(Crash_Sound[std::size_t(index)]);
    Propeller_Audio_Source->play();
}
