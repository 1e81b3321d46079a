/*
 * Converts a DataSetting to JSON text and back. ToJson appends one key after another to a single
 * string. FromJson checks size, encoding, syntax and root type in that order, then fills a fresh
 * default record and moves it into the result as its last step. The key names stand as literals in
 * both directions and must stay equal, because a key that is not found is left at its default
 * without a warning. Array lengths come from the constructor, and reading never changes them.
 */
#include "DataSetting.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/scene/JsonText.h"

namespace {

using Json = nlohmann::json;

// A record written by ToJson is about 12 KiB and three levels deep.
constexpr platform::JsonLimits kRecordLimits{std::size_t(1) << 20, 16};

// A record with every entry broken would otherwise bury the log in thousands of lines.
constexpr int kMaxEntryWarnings = 8;

void AppendValue(std::string& out, bool value) {
    out += value ? "true" : "false";
}

// The longest int, -2147483648, takes 11 characters, so the buffer cannot run out. to_chars writes
// no terminator, which is why the end pointer marks the length.
void AppendValue(std::string& out, int value) {
    char buffer[16];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void AppendValue(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += '0';
        return;
    }
    // "-0" would read back as the integer 0 and lose the sign.
    if (value == 0 && std::signbit(value)) {
        out += "-0.0";
        return;
    }
    char buffer[32];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    // The reader parses numbers as double and then narrows. For a rare float the double nearest
    // its shortest text is a tie between two floats; the double's own shortest text is exact.
    double parsed = 0;
    std::from_chars(buffer, end, parsed);
    // For 0.1f the text is "0.1", whose double narrows back to the same float, so the short form
    // stays. A whole value such as 3.0f comes out as "3" and is read back as an integer, which
    // ReadFloat accepts.
    if (static_cast<float>(parsed) != value)
        end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value)).ptr;
    out.append(buffer, end);
}

// The opening brace is written when the string is still empty, so the first key must go into an
// empty string and the caller has to add the closing brace. Keys are copied without escaping and
// must be plain names.
void AppendKey(std::string& out, const char* key) {
    out += out.empty() ? '{' : ',';
    out += '"';
    out += key;
    out += "\":";
}

template <typename T>
void AppendArray(std::string& out, const char* key, const std::vector<T>& values) {
    AppendKey(out, key);
    out += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += ',';
        // Indexing a vector<bool> can give a proxy object instead of a bool, depending on the
        // library. The cast makes the element type alone choose the AppendValue overload.
        AppendValue(out, static_cast<T>(values[i]));
    }
    out += ']';
}

template <typename T>
void AppendScalar(std::string& out, const char* key, T value) {
    AppendKey(out, key);
    AppendValue(out, value);
}

// Offset of the first byte that breaks UTF-8 (overlong forms, surrogates and code points past
// U+10FFFF included), or npos.
std::size_t FindInvalidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        // low and high bound only the second byte of a sequence; later bytes may be anything from
        // 0x80 to 0xBF. The narrower limits below depend on the lead byte.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // Leads 0xC0 and 0xC1 are left out because they could only spell code points below 0x80,
        // which is an overlong form.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // E0 80 80 would be an overlong form, so the second byte starts at A0. ED A0 would
            // begin the surrogates at U+D800, so after ED it ends at 9F.
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            // F0 followed by less than 90 is overlong, and F4 8F BF BF is U+10FFFF, the last code
            // point.
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            // A stray continuation byte or a lead that UTF-8 never uses.
            return i;
        }
        // The text ends inside a sequence; testing this first keeps the loop below within bounds.
        if (text.size() - i < length) return i;
        for (std::size_t k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF)) return i;
        }
        i += length;
    }
    return std::string_view::npos;
}

std::optional<bool> ReadBool(const Json& value) {
    if (!value.is_boolean()) return std::nullopt;
    return value.get<bool>();
}

// Any number with an integral value in int range, so 3.0 from another writer still counts.
std::optional<int> ReadInt(const Json& value) {
    // Must come before the signed test, since is_number_integer is also true for unsigned values.
    // Read as int64, 18446744073709551615 would turn into -1 and pass the range check.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(INT_MAX)) return std::nullopt;
        return static_cast<int>(number);
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < INT_MIN || number > INT_MAX) return std::nullopt;
        return static_cast<int>(number);
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // The range is tested before the cast because converting an out-of-range double to int is
        // undefined. The negated form also turns away NaN. 3.0 gives 3, while 3.5 and 3e9 are
        // rejected.
        if (!(number >= INT_MIN && number <= INT_MAX) || std::trunc(number) != number)
            return std::nullopt;
        return static_cast<int>(number);
    }
    return std::nullopt;
}

std::optional<float> ReadFloat(const Json& value) {
    if (!value.is_number()) return std::nullopt;
    const double number = value.get<double>();
    // Halfway between FLT_MAX and the next power of two: anything from here on rounds to
    // infinity, and anything below still rounds to FLT_MAX.
    const double limit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    // Written as a negation so that NaN fails too.
    if (!(std::fabs(number) < limit)) return std::nullopt;
    // Values between FLT_MAX and the limit are clamped by hand, because no finite float lies above
    // them for the cast to round to.
    if (std::fabs(number) > FLT_MAX) return number < 0 ? -FLT_MAX : FLT_MAX;
    return static_cast<float>(number);
}

// An object or array is named by its type alone, so a large nested value cannot fill the log line.
std::string Describe(const Json& value) {
    if (value.is_structured()) return value.type_name();
    return platform::previewJson(value, 35);
}

template <typename T>
using Reader = std::optional<T> (*)(const Json&);

// The field is assigned only after a successful read, so it must already hold its default. A
// missing key passes silently, whereas a key holding null is present with the wrong type and is
// warned about.
template <typename T>
void ReadScalar(const Json& object, const char* key, const char* kind, T& field, Reader<T> read,
                platform::Log& log) {
    const auto found = object.find(key);
    if (found == object.end()) return;
    if (const std::optional<T> value = read(*found)) {
        field = *value;
        return;
    }
    log.warning(std::string("save record: ") + key + " is not " + kind + " (found " +
                Describe(*found) + "), kept the default");
}

// The field must arrive at its final length and filled with defaults, since entries are
// overwritten in place and nothing is resized.
template <typename T>
void ReadArray(const Json& object, const char* key, const char* kind, std::vector<T>& field,
               Reader<T> read, platform::Log& log) {
    const auto found = object.find(key);
    if (found == object.end()) return;
    const std::string name = std::string("save record: ") + key;
    if (!found->is_array()) {
        log.warning(name + " is not an array (found " + Describe(*found) + "), kept the defaults");
        return;
    }
    const Json& array = *found;
    if (array.size() != field.size()) {
        log.warning(name + " has " + std::to_string(array.size()) + " entries instead of " +
                    std::to_string(field.size()) +
                    "; missing ones keep the default, extra ones are "
                    "dropped");
    }
    // With 300 entries for 500 stages, indexes 0 to 299 are read and 300 to 499 keep the default.
    // With 600 entries the last 100 are ignored.
    const std::size_t count = std::min(array.size(), field.size());
    int rejected = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (const std::optional<T> value = read(array[i])) {
            field[i] = *value;
            continue;
        }
        // Counting goes on past the limit so that the closing line can give the exact rest: 20 bad
        // entries log 8 warnings and then "12 more".
        if (++rejected <= kMaxEntryWarnings) {
            log.warning(name + "[" + std::to_string(i) + "] is not " + kind + " (found " +
                        Describe(array[i]) + "), kept the default");
        }
    }
    if (rejected > kMaxEntryWarnings) {
        log.warning(name + ": " + std::to_string(rejected - kMaxEntryWarnings) +
                    " more entries of the wrong type kept the default");
    }
}

}  // namespace

// These lengths also decide how many entries ReadArray accepts, so every array has to be sized
// here.
DataSetting::DataSetting()
    : stageList(StageCount, false),
      stageBestTime(StageCount, 0.0f),
      TrophyStageBestTime(StageCount, 0.0f),
      stageStarCount(StageCount, 0),
      TrophyStageStarCount(StageCount, 0) {}

std::string DataSetting::ToJson() const {
    std::string out;
    // Room for a usual record, so the string need not grow while it is built.
    out.reserve(16 * 1024);
    AppendArray(out, "stageList", stageList);
    AppendArray(out, "stageBestTime", stageBestTime);
    AppendArray(out, "TrophyStageBestTime", TrophyStageBestTime);
    AppendArray(out, "stageStarCount", stageStarCount);
    AppendArray(out, "TrophyStageStarCount", TrophyStageStarCount);
    AppendScalar(out, "sensitive", sensitive);
    AppendScalar(out, "languageSetting", languageSetting);
    AppendScalar(out, "RotationMode", RotationMode);
    AppendScalar(out, "Volume", Volume);
    out += '}';
    return out;
}

// A count beyond the array is cut to its length, and zero or a negative count gives 0.
int DataSetting::starsOfFirstStages(int count) const {
    int total = 0;
    for (int i = 0; i < count && i < int(stageStarCount.size()); ++i) total += stageStarCount[i];
    return total;
}

bool DataSetting::FromJson(std::string_view utf8, DataSetting& out, platform::Log& log) {
    try {
        // Checked before any byte is scanned or parsed. Exactly 1048576 bytes still pass, and a
        // byte order mark counts towards the size.
        if (utf8.size() > kRecordLimits.maxBytes) {
            log.error("save record: larger than " + platform::byteSize(kRecordLimits.maxBytes) +
                      " (" + std::to_string(utf8.size()) + " bytes)");
            return false;
        }
        constexpr std::string_view bom = "\xEF\xBB\xBF";
        // The mark is dropped before validation, so the byte offset reported below counts from the
        // first byte after it.
        if (utf8.substr(0, bom.size()) == bom) utf8.remove_prefix(bom.size());
        if (const std::size_t bad = FindInvalidUtf8(utf8); bad != std::string_view::npos) {
            log.error("save record: not valid UTF-8 at byte " + std::to_string(bad));
            return false;
        }
        Json root;
        std::string error;
        if (!platform::parseJson(utf8, kRecordLimits, root, error)) {
            log.error("save record: " + error);
            return false;
        }
        if (!root.is_object()) {
            log.error(std::string("save record: expected a JSON object, found ") +
                      root.type_name());
            return false;
        }
        // Starts from the defaults rather than from the values in out, so settings missing in the
        // text do not carry over from the earlier record.
        DataSetting record;
        ReadArray(root, "stageList", "a bool", record.stageList, ReadBool, log);
        ReadArray(root, "stageBestTime", "a number", record.stageBestTime, ReadFloat, log);
        ReadArray(root, "TrophyStageBestTime", "a number", record.TrophyStageBestTime, ReadFloat,
                  log);
        ReadArray(root, "stageStarCount", "an int", record.stageStarCount, ReadInt, log);
        ReadArray(root, "TrophyStageStarCount", "an int", record.TrophyStageStarCount, ReadInt,
                  log);
        ReadScalar(root, "sensitive", "an int", record.sensitive, ReadInt, log);
        ReadScalar(root, "languageSetting", "an int", record.languageSetting, ReadInt, log);
        ReadScalar(root, "RotationMode", "a bool", record.RotationMode, ReadBool, log);
        ReadScalar(root, "Volume", "an int", record.Volume, ReadInt, log);
        // Nothing before this line writes to out, so an exception during reading leaves the
        // caller's record as it was.
        out = std::move(record);
        return true;
    } catch (const std::exception& e) {
        // Past the parser only allocation can fail; its message is short.
        log.error(std::string("save record: cannot read: ") + e.what());
        return false;
    }
}
