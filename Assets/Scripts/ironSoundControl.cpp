/*
 * Answers a sensor overlap with a thud and a strong camera shake when the overlapped object is
 * tagged as a wall and the body held by ironScriptHere is fast enough.
 */
#include "ironSoundControl.h"

#include <charconv>

#include "CameraMoving.h"
#include "DataManager.h"
#include "ironScript.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/Contact.h"
#include "platform/scene/SceneObject.h"

ironSoundControl::ironSoundControl() = default;

void ironSoundControl::describe(platform::ComponentTypeBuilder<ironSoundControl>& t) {
    t.field("cameraScript", &ironSoundControl::cameraScript)
        .field("audioSource", &ironSoundControl::audioSource)
        .field("ironScriptHere", &ironSoundControl::ironScriptHere)
        .field("speedThreshold", &ironSoundControl::speedThreshold);
}

void ironSoundControl::onStart() {
    DataManager::ApplyVolumeSetting(audioSource.get());
}

void ironSoundControl::onOverlapBegin(const platform::Overlap& overlap) {
    // Without a script or a body the speed counts as 0, which the default threshold of 5 turns
    // away.
    const platform::Body* body = ironScriptHere ? ironScriptHere->rb.get() : nullptr;
    const float speed = body ? body->speed() : 0.0f;
    char text[32];
    // to_chars writes no terminating null, so the string is built up to the end pointer it
    // returns.
    log().info(std::string(text, std::to_chars(text, text + sizeof text, speed).ptr));
    if (!overlap.other || !overlap.other->compareTag("wall") || speed < speedThreshold) return;
    if (cameraScript) cameraScript->Shakebig();
    if (audioSource) audioSource->play();
}
