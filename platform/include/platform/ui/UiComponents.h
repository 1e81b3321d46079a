#pragma once

namespace platform {

class ComponentRegistry;

// Registers the user-interface components under the names scene files use: "Canvas", "UiRect",
// "UiImage", "UiText", "UiButton".
void registerUiComponents(ComponentRegistry& registry);

}  // namespace platform
