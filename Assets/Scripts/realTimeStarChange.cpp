/*
 * Mirrors a star count's text by listening to its change event from start to destruction.
 */
#include "realTimeStarChange.h"

#include "platform/ui/UiText.h"
#include "starCountSource.h"

void realTimeStarChange::describe(platform::ComponentTypeBuilder<realTimeStarChange>& t) {
    t.field("sourceTextWithEvent", &realTimeStarChange::sourceTextWithEvent);
    t.field("targetText", &realTimeStarChange::targetText);
}

void realTimeStarChange::onStart() {
    if (!sourceTextWithEvent || !targetText) return;
    // The lambda holds a bare this, so onDestroy must remove it; registering under this as the key
    // makes that possible.
    sourceTextWithEvent->OnTextChanged.add(
        this, [this](const std::string& text) { UpdateTargetText(text); });
}

void realTimeStarChange::onDestroy() {
    if (sourceTextWithEvent) sourceTextWithEvent->OnTextChanged.remove(this);
}

void realTimeStarChange::UpdateTargetText(const std::string& newText) {
    if (targetText) targetText->setText(newText);
}
