/*
 * Shows one of four stored texts in the object's text widget, chosen by language code. The current
 * language is applied at start, and a callback on the data manager applies later changes.
 */
#include "LanguageText.h"

#include "DataManager.h"
#include "Localised.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiText.h"

void LanguageText::describe(platform::ComponentTypeBuilder<LanguageText>& t) {
    t.field("English", &LanguageText::English);
    t.field("Korean", &LanguageText::Korean);
    t.field("SimplifiedChinese", &LanguageText::SimplifiedChinese);
    t.field("TraditionalChinese", &LanguageText::TraditionalChinese);
}

void LanguageText::onStart() {
    applyLanguage(Localised::languageCode());
    if (DataManager* data = DataManager::Instance())
        data->languageApplied.add(this, [this](int code) { applyLanguage(code); });
}

void LanguageText::applyLanguage(int code) {
    const int row = Localised::row(code);
    platform::UiText* text = object().getComponent<platform::UiText>();
    if (row < 0 || !text) return;
    // The order must match the rows Localised::row gives; a negative row has already been turned
    // away, so it never indexes this array.
    const std::string* const texts[4] = {&English, &Korean, &SimplifiedChinese,
                                         &TraditionalChinese};
    text->setText(*texts[row]);
}
