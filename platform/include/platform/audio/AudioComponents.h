#pragma once

namespace platform {

class ComponentRegistry;

// Registers the sound components under the names scene files use: "SoundSource".
void registerAudioComponents(ComponentRegistry& registry);

}  // namespace platform
