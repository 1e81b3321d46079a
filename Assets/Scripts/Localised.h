#pragma once

#include <string>

#include "DataManager.h"

// The interface language of the record: 1 English, 2 Korean, 3 Simplified Chinese, 4 Traditional
// Chinese. Components with localised texts keep one font for the first two and one for the
// Chinese pair, and leave their texts alone for any other code.
namespace Localised {

// The live record's code; the record's default without a DataManager.
inline int languageCode() {
    const DataManager* data = DataManager::Instance();
    return data ? data->dataSetting.languageSetting : DataSetting().languageSetting;
}

// Row 0 to 3 of a four-language table for a code, or -1 when the code names no language.
inline int row(int code) {
    return code >= 1 && code <= 4 ? code - 1 : -1;
}

// The font of the code's script; null for a code that names no language.
inline const std::string* fontFor(int code, const std::string& latinAndKorean,
                                  const std::string& chinese) {
    if (row(code) < 0) return nullptr;
    return code <= 2 ? &latinAndKorean : &chinese;
}

}  // namespace Localised
