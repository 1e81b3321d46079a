/*
 * Keeps a copy of the widget's text from creation on and compares it per frame, so listeners hear
 * of later changes, not of the text found at creation.
 */
#include "starCountSource.h"

#include "platform/ui/UiText.h"

void starCountSource::describe(platform::ComponentTypeBuilder<starCountSource>& t) {
    t.field("sourceText", &starCountSource::sourceText);
}

void starCountSource::onCreate() {
    if (sourceText) _currentText = sourceText->text();
}

void starCountSource::onFrame() {
    if (!sourceText || sourceText->text() == _currentText) return;
    _currentText = sourceText->text();
    OnTextChanged.call(_currentText);
}
