/*
 * Turns the save record into compact JSON and back, tolerating damaged input entry by entry. Both
 * ways of reading go through ReadRoot, which refuses text that is no JSON object, and then
 * ReadFields, which starts from a default record and overwrites only what can be read. The default
 * arrays' lengths serve as the expected lengths, so a read never resizes them. Problems are
 * gathered as findings: FromJson logs them, while Check returns them, adds the missing keys and
 * also forces values into range. Both fill a local record and move it to the caller only at the
 * end, so a failed read leaves the caller's record as it was.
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
#include "platform/core/Utf8.h"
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

// The longest int, -2147483648, takes 11 characters, so the buffer always suffices and the error
// code of to_chars need not be looked at.
void AppendValue(std::string& out, int value) {
    char buffer[16];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void AppendValue(std::string& out, float value) {
    // Tested first because to_chars would write inf or nan, which are not JSON numbers.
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
    // Reads the short text back the way the reader will and falls back to the longer text only if
    // the float differs. A whole number may come out without a decimal point, 3 for 3.0f, which
    // ReadFloat accepts because it takes any JSON number.
    if (static_cast<float>(parsed) != value)
        end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value)).ptr;
    out.append(buffer, end);
}

// An empty string means this is the first key, so the object is opened here; ToJson adds the
// closing brace. The string must therefore start empty, and keys must need no escaping since they
// are copied as they are.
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
        // The cast yields a plain bool even where vector<bool> hands out a proxy object, so the
        // bool overload is the one called.
        AppendValue(out, static_cast<T>(values[i]));
    }
    out += ']';
}

template <typename T>
void AppendScalar(std::string& out, const char* key, T value) {
    AppendKey(out, key);
    AppendValue(out, value);
}

// Only true and false count; a 0 or 1 is refused and ends up as a finding.
std::optional<bool> ReadBool(const Json& value) {
    if (!value.is_boolean()) return std::nullopt;
    return value.get<bool>();
}

// Any number with an integral value in int range, so 3.0 from another writer still counts.
std::optional<int> ReadInt(const Json& value) {
    // Must come before the signed test, because the library's is_number_integer is also true for
    // unsigned values. Read as signed, 18446744073709551615 would turn into -1 and pass the range
    // check.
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
        // The range is tested before the cast, since converting a double outside int's range is
        // undefined. The negated form also refuses NaN, and 2.5 fails because trunc gives 2.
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
    if (!(std::fabs(number) < limit)) return std::nullopt;
    // Set by hand because the language leaves the cast of a double beyond FLT_MAX undefined, even
    // when it would round back to it.
    if (std::fabs(number) > FLT_MAX) return number < 0 ? -FLT_MAX : FLT_MAX;
    return static_cast<float>(number);
}

// A nested array or object is named by its type alone, so its contents do not spill into the
// message.
std::string Describe(const Json& value) {
    if (value.is_structured()) return value.type_name();
    return platform::previewJson(value, 35);
}

using Finding = DataSetting::Finding;
using Findings = std::vector<Finding>;

// A reader answers nullopt for an entry of the wrong type or out of range. ReadScalar and
// ReadArray then leave the default that is already in the field.
template <typename T>
using Reader = std::optional<T> (*)(const Json&);

template <typename T>
void ReadScalar(const Json& object, const char* key, const char* kind, T& field, Reader<T> read,
                Findings& found) {
    const auto entry = object.find(key);
    // An absent key is passed over without a finding; Check looks for missing keys itself.
    if (entry == object.end()) return;
    if (const std::optional<T> value = read(*entry)) {
        field = *value;
        return;
    }
    found.push_back({std::string(key) + " is not " + kind + " (found " + Describe(*entry) + ")",
                     "the default is used"});
}

// The field arrives filled with defaults, and its size is the length the stored array is measured
// against. Entries are judged one by one, so a bad one costs only itself.
template <typename T>
void ReadArray(const Json& object, const char* key, const char* kind, std::vector<T>& field,
               Reader<T> read, Findings& found) {
    const auto entry = object.find(key);
    if (entry == object.end()) return;
    const std::string name = key;
    if (!entry->is_array()) {
        found.push_back({name + " is not an array (found " + Describe(*entry) + ")",
                         "every entry keeps its default"});
        return;
    }
    const Json& array = *entry;
    // With 500 expected, 503 stored entries give "the last 3 are left out" and 498 give "the other
    // 2 keep their default". Either way the entries both sides have are still read.
    if (array.size() != field.size()) {
        const std::string wrong = name + " has " + std::to_string(array.size()) + " entries, not " +
                                  std::to_string(field.size());
        const std::size_t gap =
            array.size() > field.size() ? array.size() - field.size() : field.size() - array.size();
        found.push_back({wrong, array.size() > field.size()
                                    ? "the last " + std::to_string(gap) + " are left out"
                                    : "the other " + std::to_string(gap) + " keep their default"});
    }
    const std::size_t count = std::min(array.size(), field.size());
    int rejected = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (const std::optional<T> value = read(array[i])) {
            field[i] = *value;
            continue;
        }
        // Counting goes on past the limit so that the rest can be summed up: 20 bad entries give 8
        // findings of their own and one that speaks of 12 more.
        if (++rejected <= kMaxEntryWarnings)
            found.push_back({name + "[" + std::to_string(i) + "] is not " + kind + " (found " +
                                 Describe(array[i]) + ")",
                             "the default is used"});
    }
    if (rejected > kMaxEntryWarnings)
        found.push_back({std::to_string(rejected - kMaxEntryWarnings) + " more entries of " + name +
                             " are not " + kind,
                         "they keep their default"});
}

// Serves the messages only, so it does without the read-back check that AppendValue makes.
std::string Shortest(float value) {
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// A languageSetting of 0 with bounds 1 and 4 becomes 1, with the finding "languageSetting is 0,
// outside 1 to 4" and "1 is used".
void KeepSetting(const char* key, int& value, int low, int high, Findings& found) {
    if (value >= low && value <= high) return;
    const int kept = std::clamp(value, low, high);
    found.push_back({std::string(key) + " is " + std::to_string(value) + ", outside " +
                         std::to_string(low) + " to " + std::to_string(high),
                     std::to_string(kept) + " is used"});
    value = kept;
}

void KeepStars(const char* key, std::vector<int>& stars, Findings& found) {
    int outside = 0;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (stars[i] >= 0 && stars[i] <= 3) continue;
        const int kept = std::clamp(stars[i], 0, 3);
        if (++outside <= kMaxEntryWarnings)
            found.push_back({std::string(key) + "[" + std::to_string(i) + "] is " +
                                 std::to_string(stars[i]) + ", outside 0 to 3",
                             std::to_string(kept) + " is used"});
        // Assigned after the message, which quotes the old value, and outside the limit on
        // messages: entries past the eighth are corrected too.
        stars[i] = kept;
    }
    if (outside > kMaxEntryWarnings)
        found.push_back({std::to_string(outside - kMaxEntryWarnings) + " more entries of " + key +
                             " are outside 0 to 3",
                         "each is brought to the nearer of 0 and 3"});
}

void KeepTimes(const char* key, std::vector<float>& times, Findings& found) {
    int below = 0;
    for (std::size_t i = 0; i < times.size(); ++i) {
        // Negative zero compares equal to 0, so it passes and keeps its sign.
        if (times[i] >= 0.0f) continue;
        if (++below <= kMaxEntryWarnings)
            found.push_back({std::string(key) + "[" + std::to_string(i) + "] is " +
                                 Shortest(times[i]) + ", below 0",
                             "0 is used"});
        times[i] = 0.0f;
    }
    if (below > kMaxEntryWarnings)
        found.push_back(
            {std::to_string(below - kMaxEntryWarnings) + " more entries of " + key + " are below 0",
             "0 is used for each"});
}

// The text as a JSON object, or why it is none.
bool ReadRoot(std::string_view utf8, Json& root, std::string& error) {
    // The size is checked before the text is scanned or parsed, so an oversized one costs no more
    // than this comparison.
    if (utf8.size() > kRecordLimits.maxBytes) {
        error = "larger than " + platform::byteSize(kRecordLimits.maxBytes) + " (" +
                std::to_string(utf8.size()) + " bytes)";
        return false;
    }
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    // The mark is dropped before the UTF-8 check, so a byte position in that error counts from the
    // text after it.
    if (utf8.substr(0, bom.size()) == bom) utf8.remove_prefix(bom.size());
    if (const std::size_t bad = platform::firstInvalidUtf8(utf8); bad != std::string_view::npos) {
        error = "not valid UTF-8 at byte " + std::to_string(bad);
        return false;
    }
    if (!platform::parseJson(utf8, kRecordLimits, root, error)) return false;
    // Valid JSON such as 5 or [] gets this far and is refused here, because ReadFields looks
    // entries up by key.
    if (!root.is_object()) {
        error = std::string("expected a JSON object, found ") + root.type_name();
        return false;
    }
    return true;
}

// Must name the same keys as ToJson and ReadFields. A key left out here would still be read, but
// Check would not report its absence; a new field needs a line in all three places.
constexpr const char* kKeys[] = {"stageList",       "stageBestTime",        "TrophyStageBestTime",
                                 "stageStarCount",  "TrophyStageStarCount", "sensitive",
                                 "languageSetting", "RotationMode",         "Volume"};

// The order of these calls is the order of the findings. Ranges are not looked at: a Volume of 50
// comes through as 50.
DataSetting ReadFields(const Json& root, Findings& found) {
    DataSetting record;
    ReadArray(root, "stageList", "a bool", record.stageList, ReadBool, found);
    ReadArray(root, "stageBestTime", "a number", record.stageBestTime, ReadFloat, found);
    ReadArray(root, "TrophyStageBestTime", "a number", record.TrophyStageBestTime, ReadFloat,
              found);
    ReadArray(root, "stageStarCount", "an int", record.stageStarCount, ReadInt, found);
    ReadArray(root, "TrophyStageStarCount", "an int", record.TrophyStageStarCount, ReadInt, found);
    ReadScalar(root, "sensitive", "an int", record.sensitive, ReadInt, found);
    ReadScalar(root, "languageSetting", "an int", record.languageSetting, ReadInt, found);
    ReadScalar(root, "RotationMode", "a bool", record.RotationMode, ReadBool, found);
    ReadScalar(root, "Volume", "an int", record.Volume, ReadInt, found);
    return record;
}

}  // namespace

// All five arrays get their full length here, and ReadArray relies on it: an array left empty
// would make it drop every stored entry.
DataSetting::DataSetting()
    : stageList(StageCount, false),
      stageBestTime(StageCount, 0.0f),
      TrophyStageBestTime(StageCount, 0.0f),
      stageStarCount(StageCount, 0),
      TrophyStageStarCount(StageCount, 0) {}

std::string DataSetting::ToJson() const {
    std::string out;
    // Somewhat more than a usual record needs, so the string seldom has to grow while it is
    // written.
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

int DataSetting::starsOfFirstStages(int count) const {
    // A record nobody checked may hold any int in every entry; 500 of them fit in 64 bits.
    std::int64_t total = 0;
    // A count past the end of the array stops at its last entry, and a count of 0 or less gives 0.
    for (int i = 0; i < count && i < int(stageStarCount.size()); ++i) total += stageStarCount[i];
    return int(std::clamp<std::int64_t>(total, INT_MIN, INT_MAX));
}

std::string DataSetting::Finding::sentence() const {
    return wrong + "; " + done;
}

// Repairs types and lengths but not ranges, and says nothing of missing keys; Check does both.
bool DataSetting::FromJson(std::string_view utf8, DataSetting& out, platform::Log& log) {
    try {
        Json root;
        std::string error;
        if (!ReadRoot(utf8, root, error)) {
            log.error("save record: " + error);
            return false;
        }
        Findings found;
        DataSetting record = ReadFields(root, found);
        for (const Finding& finding : found) log.warning("save record: " + finding.sentence());
        out = std::move(record);
        return true;
    } catch (const std::exception& e) {
        // Past the parser only allocation can fail; its message is short.
        log.error(std::string("save record: cannot read: ") + e.what());
        return false;
    }
}

bool DataSetting::Check(std::string_view utf8, DataSetting& out, std::vector<Finding>& found,
                        std::string& error) {
    try {
        Json root;
        if (!ReadRoot(utf8, root, error)) return false;
        Findings findings;
        // Missing keys are sought before the fields are read, so they stand first in the list,
        // followed by wrong types and lengths and then by values out of range. The third
        // initialiser sets missingKey, which lets a caller tell them from damage.
        for (const char* key : kKeys)
            if (!root.contains(key))
                findings.push_back({std::string(key) + " is missing", "the default is used", true});
        DataSetting record = ReadFields(root, findings);
        // These bounds equal the limits of the menu's buttons for sensitivity, language and
        // volume; changing one side means changing the other. They can only run once ReadFields
        // has filled the record.
        KeepSetting("sensitive", record.sensitive, 1, 5, findings);
        KeepSetting("languageSetting", record.languageSetting, 1, 4, findings);
        KeepSetting("Volume", record.Volume, 0, 10, findings);
        KeepStars("stageStarCount", record.stageStarCount, findings);
        KeepStars("TrophyStageStarCount", record.TrophyStageStarCount, findings);
        KeepTimes("stageBestTime", record.stageBestTime, findings);
        KeepTimes("TrophyStageBestTime", record.TrophyStageBestTime, findings);
        // Both results are handed over after the last step that can throw, so a failure leaves
        // neither half changed.
        out = std::move(record);
        found = std::move(findings);
        return true;
    } catch (const std::exception& e) {
        error = std::string("cannot read: ") + e.what();
        return false;
    }
}
