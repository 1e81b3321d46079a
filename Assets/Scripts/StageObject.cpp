/*
 * Gives contact handling a few helpers without state of their own: each works on its arguments
 * alone, so they can be combined in any order.
 */
#include "StageObject.h"

#include "GameManager.h"
#include "platform/app/Engine.h"
#include "platform/physics/Contact.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/SceneObject.h"

namespace StageObject {

bool IsVisible(const platform::Camera* camera, const platform::SceneObject& object) {
    return camera && camera->isVisible(object.position());
}

void PlayContactSound(bool visible, const GameManager* gameManager, platform::SoundSource* source) {
    if (visible) GameManager::PlayEffect(gameManager, source);
}

float ImpactForce(const platform::Contact& collision) {
    float sum = 0.0f;
    // Sums over the points, then divides by contactCount: impulses of 2 and 4 over two points give
    // 3, not 6.
    for (const platform::ContactPoint& point : collision.points) sum += point.normalImpulse;
    return sum / float(collision.contactCount);
}

void SpawnParticle(const platform::Component& owner, std::string_view particleTemplate,
                   platform::Vec2 contactPoint) {
    if (particleTemplate.empty()) return;
    platform::SceneObject* copy =
        owner.engine().instantiate(particleTemplate, {contactPoint.x, contactPoint.y, 0.0f});
    // Without a copy there is nothing to play; a copy without a ParticleEffect is still made, just
    // not played.
    if (!copy) return;
    if (auto* effect = copy->getComponent<platform::ParticleEffect>()) effect->play();
}

}  // namespace StageObject
