/*
 * Reads typed values from animation JSON, throwing AnimationDataError with the place and a preview
 * of the value when its type or range is wrong, and formats floats as short text.
 */
#include "platform/anim/AnimationDataError.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/scene/JsonText.h"

namespace platform {

float readNumber(const nlohmann::json& value, std::string_view where) {
    if (!value.is_number())
        throw AnimationDataError(where, "expected a number, got " + preview(value));
    double d = value.get<double>();
    // Checked before narrowing: 1e39 is finite as a double but lies beyond FLT_MAX.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX)
        throw AnimationDataError(where, "number " + preview(value) + " is outside the float range");
    return static_cast<float>(d);
}

bool readFlag(const nlohmann::json& value, std::string_view where) {
    if (!value.is_boolean())
        throw AnimationDataError(where, "expected true or false, got " + preview(value));
    return value.get<bool>();
}

std::string preview(const nlohmann::json& value) {
    return previewJson(value);
}

std::string shortNumber(float value) {
    char text[32];
    // Six significant digits without trailing zeros: 0.5 gives "0.5", 1234567 gives "1.23457e+06".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace platform
