/*
 * Adds the SoundSource component type to a registry under the name "SoundSource".
 */
#include "platform/audio/AudioComponents.h"

#include "platform/audio/SoundSource.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

void registerAudioComponents(ComponentRegistry& registry) {
    registry.add<SoundSource>("SoundSource");
}

}  // namespace platform
