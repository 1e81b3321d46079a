/*
 * Registers the UI component types with the given registry, each under a string spelled like its
 * class. Renaming a class leaves its registered name as it was.
 */
#include "platform/ui/UiComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace platform {

void registerUiComponents(ComponentRegistry& registry) {
    registry.add<Canvas>("Canvas");
    registry.add<UiRect>("UiRect");
    registry.add<UiImage>("UiImage");
    registry.add<UiText>("UiText");
    registry.add<UiButton>("UiButton");
}

}  // namespace platform
