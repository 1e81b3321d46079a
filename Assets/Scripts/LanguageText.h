#pragma once

#include <string>

#include "platform/scene/ComponentType.h"

// Keeps the text widget on its object in the player's language: one text per language code
// (1 English, 2 Korean, 3 Simplified Chinese, 4 Traditional Chinese), set when the component
// starts and each time the menu applies its texts. A code that names no language leaves the
// text as it is. The UI font covers all four scripts, so the font is left alone.
class LanguageText : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<LanguageText>& t);

    std::string English;
    std::string Korean;
    std::string SimplifiedChinese;
    std::string TraditionalChinese;

    // Sets the text of the code; nothing for a code that names no language.
    void applyLanguage(int code);

private:
    void onStart() override;
};
