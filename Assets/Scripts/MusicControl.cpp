/*
 * Looks up the sound source on its own object at start, replacing any bound one, and has
 * DataManager apply the music volume.
 */
#include "MusicControl.h"

#include "DataManager.h"
#include "platform/audio/SoundSource.h"
#include "platform/scene/SceneObject.h"

void MusicControl::describe(platform::ComponentTypeBuilder<MusicControl>& t) {
    t.field("musicSource", &MusicControl::musicSource);
}

void MusicControl::onStart() {
    musicSource = object().getComponent<platform::SoundSource>();
    DataManager::ApplyVolumeSetting(musicSource.get(), DataManager::SoundKind::Music);
}
