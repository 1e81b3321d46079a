#pragma once

#include <string_view>

#include "platform/core/Vec2.h"

namespace platform {
class Camera;
class Component;
class SceneObject;
class SoundSource;
struct Contact;
}  // namespace platform

class GameManager;

// The rules every stage object shares, written once: which objects count as seen, how a contact
// sound is played, how hard a contact was, and where its burst appears.
namespace StageObject {

// The object counts as seen when its position lies in the camera's view, borders included; only
// the position counts, not the object's extent. No camera: not seen.
bool IsVisible(const platform::Camera* camera, const platform::SceneObject& object);

// A contact sound: played with the stage's sound multiplier, and only when the object is seen.
// An unseen object leaves its source untouched, volume included.
void PlayContactSound(bool visible, const GameManager* gameManager, platform::SoundSource* source);

// The mean normal impulse over the report's points (N·s). A report without points gives NaN,
// which is below every threshold, so it changes nothing.
float ImpactForce(const platform::Contact& collision);

// Copies the particle template to the point (z 0) and plays the copy; the copy is left to the
// template (it may remove itself when done). An empty name spawns nothing.
void SpawnParticle(const platform::Component& owner, std::string_view particleTemplate,
                   platform::Vec2 contactPoint);

}  // namespace StageObject
