/*
 * Turns JSON values into typed field values and throws SceneFileError, with the place in the file,
 * when a value does not fit. read() handles lists and passes single values or list elements to
 * readOne(), which picks the reader for the field's kind. The static readers can also be used on
 * their own; readPath() alone depends on the reader's state, as templateFile_ decides whether a
 * leading "." is allowed.
 */
#include "platform/scene/FieldValueReader.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/scene/JsonText.h"

namespace platform {

namespace {

using nlohmann::json;

// Never returns, so callers can go on after the check as if the value had passed it.
[[noreturn]] void expected(const FilePlace& place, const char* what, const json& got) {
    throw SceneFileError(
        place, std::string("expected ") + what + ", got " + FieldValueReader::preview(got));
}

// Gives 0 to 15, or -1 for a character that is not a hex digit; 'b' gives 11.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string FieldValueReader::preview(const json& value) {
    return previewJson(value);
}

float FieldValueReader::readNumber(const json& value, const FilePlace& place) {
    if (!value.is_number()) expected(place, "a number", value);
    double d = value.get<double>();
    // The range is checked as a double, because converting a double beyond FLT_MAX to float is
    // undefined. 1e39 fits a double but is refused here.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX)
        expected(place, "a number in float range", value);
    return static_cast<float>(d);
}

int FieldValueReader::readInt(const json& value, const FilePlace& place) {
    if (!value.is_number()) expected(place, "a whole number", value);
    // The library stores numbers as float, unsigned or signed, and each form needs its own range
    // check before the cast to int.
    if (value.is_number_float()) {
        double d = value.get<double>();
        // 3.0 from a tool that writes every number as a float is still a whole number.
        if (d != std::floor(d)) expected(place, "a whole number", value);
        // Checked before the cast, since converting an out-of-range double to int is undefined.
        // 3e9 is whole but is refused.
        if (d < INT_MIN || d > INT_MAX) expected(place, "a whole number in int range", value);
        return static_cast<int>(d);
    }
    // Non-negative integers are parsed as unsigned. Comparing as 64-bit unsigned keeps huge values
    // from wrapping to a negative int.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX))
            expected(place, "a whole number in int range", value);
        return static_cast<int>(value.get<std::uint64_t>());
    }
    std::int64_t i = value.get<std::int64_t>();
    if (i < INT_MIN || i > INT_MAX) expected(place, "a whole number in int range", value);
    return static_cast<int>(i);
}

bool FieldValueReader::readBool(const json& value, const FilePlace& place) {
    if (!value.is_boolean()) expected(place, "true or false", value);
    return value.get<bool>();
}

std::string FieldValueReader::readString(const json& value, const FilePlace& place) {
    if (!value.is_string()) expected(place, "a string", value);
    return value.get<std::string>();
}

// z is the depth to use when the file gives only two numbers: [1, 2] with z 5 gives (1, 2, 5),
// while [1, 2, 3] ignores it.
Vec3 FieldValueReader::readVec3(const json& value, const FilePlace& place, float z) {
    return readVector(value, place, 3, "[x, y] or [x, y, z]", z);
}

Vec3 FieldValueReader::readVector(const json& value, const FilePlace& place, std::size_t most,
                                  const char* forms, float z) {
    // most is 2 or 3 and must not exceed the three axes below, as it is the only bound on the
    // index into them.
    if (!value.is_array() || value.size() < 2 || value.size() > most) expected(place, forms, value);
    Vec3 v{0.0f, 0.0f, z};
    float* axes[] = {&v.x, &v.y, &v.z};
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Checked before readNumber(), so a wrong element is reported with the whole list and its
        // accepted forms. readNumber() can then fail only on range.
        if (!value[i].is_number()) expected(place, forms, value);
        *axes[i] = readNumber(value[i], place);
    }
    return v;
}

Color FieldValueReader::readColor(const json& value, const FilePlace& place) {
    const char* forms = "[r, g, b], [r, g, b, a], \"#RRGGBB\" or \"#RRGGBBAA\"";
    Color c;
    float* channels[] = {&c.r, &c.g, &c.b, &c.a};
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        // Lengths 7 and 9 are "#" with three or four pairs of digits. The loop below relies on
        // this to stay within the string and the four channels.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') expected(place, forms, value);
        // Pair i sits at characters 1 + 2i and 2 + 2i. For "#FF8000" the pairs give 255, 128 and
        // 0, so red is 1.0, green about 0.502 and blue 0. Without a fourth pair, alpha keeps
        // Color's default.
        for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            int hi = hexDigit(s[1 + i * 2]), lo = hexDigit(s[2 + i * 2]);
            if (hi < 0 || lo < 0) expected(place, forms, value);
            *channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return c;
    }
    if (!value.is_array() || value.size() < 3 || value.size() > 4) expected(place, forms, value);
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) expected(place, forms, value);
        float channel = readNumber(value[i], place);
        // Numbers in a list are fractions, not bytes, so [255, 0, 0] is an error.
        if (channel < 0.0f || channel > 1.0f)
            throw SceneFileError(place, "colour channel " + preview(value[i]) + " outside 0..1");
        *channels[i] = channel;
    }
    return c;
}

std::string FieldValueReader::readPath(const json& value, const FilePlace& place,
                                       const char* what) const {
    if (!value.is_string()) expected(place, what, value);
    const std::string& path = value.get_ref<const std::string&>();
    std::size_t start = 0;
    bool first = true;
    // Checks one segment per round, the last one included, and returns the text unchanged.
    // "Arm/Hand" passes; "", "/Arm", "Arm/" and "Arm//Hand" fail because each has an empty
    // segment.
    while (true) {
        std::size_t slash = path.find('/', start);
        std::string_view segment = std::string_view(path).substr(
            start, slash == std::string::npos ? std::string::npos : slash - start);
        // In a template file "." may stand as the first segment only: "./Arm" passes there,
        // "Arm/./Hand" does not.
        bool rootMark = first && segment == "." && templateFile_;
        if (segment.empty() || segment == ".." || (segment == "." && !rootMark))
            throw SceneFileError(place, "malformed object path " + preview(value));
        if (slash == std::string::npos) break;
        start = slash + 1;
        first = false;
    }
    return path;
}

FieldValue FieldValueReader::readOne(const json& value, FieldKind kind,
                                     const FilePlace& place) const {
    FieldValue v;
    v.kind = kind;
    switch (kind) {
        case FieldKind::Bool:
            v.flag = readBool(value, place);
            break;
        case FieldKind::Int:
            v.whole = readInt(value, place);
            break;
        case FieldKind::Float:
            v.number = readNumber(value, place);
            break;
        case FieldKind::String:
            v.text = readString(value, place);
            break;
        case FieldKind::Vec2:
            v.vector = readVector(value, place, 2, "[x, y]", 0.0f);
            break;
        case FieldKind::Vec3:
            v.vector = readVec3(value, place, 0.0f);
            break;
        case FieldKind::Color:
            v.color = readColor(value, place);
            break;
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            if (value.is_null()) {
                // A JSON null is a valid empty reference. It is flagged apart from the text, since
                // a path that passes readPath() is never empty.
                v.null = true;
            } else {
                v.text = readPath(value, place, "an object path or null");
            }
            break;
        case FieldKind::List:
            break;  // lists of lists are not scene fields
    }
    return v;
}

FieldValue FieldValueReader::read(const json& value, const FieldInfo& field,
                                  const FilePlace& place) const {
    if (field.kind != FieldKind::List) return readOne(value, field.kind, place);
    if (!value.is_array()) expected(place, "a list", value);
    FieldValue list;
    list.kind = FieldKind::List;
    list.items.reserve(value.size());
    FilePlace element = place;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Errors name the element: item 2 of "points" is reported as "points[2]". The suffix is
        // built from place.field each time, so indexes do not pile up.
        element.field = place.field + "[" + std::to_string(i) + "]";
        list.items.push_back(readOne(value[i], field.elementKind, element));
    }
    return list;
}

}  // namespace platform
