/*
 * Checks how a DataSetting save record is written as JSON and read back. Two outcomes are kept
 * apart: a bad value inside a readable object costs only that value, which takes its default with
 * a warning, while text that cannot be read as an object makes FromJson return false, log an error
 * and leave the caller's record untouched. Successful reads go through the fixture's Read(), which
 * starts from the altered Sentinel() record, so a field that the reader failed to overwrite shows
 * up as a difference. Expected records are mostly built by changing a few fields of a default one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "DataSetting.h"
#include "platform/core/Log.h"

namespace {

using Json = nlohmann::json;

std::string Repeat(const std::string& item, int count) {
    // Joins the copies with commas and leaves none at the end: Repeat("0", 3) gives "0,0,0", and a
    // count of 0 gives an empty string.
    std::string text;
    for (int i = 0; i < count; ++i) text += (i > 0 ? "," : "") + item;
    return text;
}

// The default record's text with one key replaced (or added) by the given JSON value.
std::string WithKey(const std::string& key, const std::string& valueText) {
    // The dump has its keys in alphabetical order, unlike ToJson(), so these tests also show that
    // reading does not depend on key order. The value must be JSON that this parser accepts, since
    // parse() throws otherwise; a number such as 1e400 has to be tested with plain text instead.
    Json root = Json::parse(DataSetting().ToJson());
    root[key] = Json::parse(valueText);
    return root.dump();
}

// Compares bit patterns because == calls -0.0 and 0.0 equal. A failed ASSERT leaves only this
// function, so a caller that loops has to check HasFatalFailure() itself.
void ExpectSameBits(const std::vector<float>& expected, const std::vector<float>& actual) {
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(std::bit_cast<std::uint32_t>(expected[i]),
                  std::bit_cast<std::uint32_t>(actual[i]))
            << "index " << i << ", wrote " << expected[i] << ", read " << actual[i];
    }
}

// A record unlike the defaults, to show that a failed read leaves it alone.
DataSetting Sentinel() {
    DataSetting record;
    record.stageList[7] = true;
    record.stageBestTime[7] = 12.5f;
    record.stageStarCount[7] = 2;
    record.Volume = 4;
    record.RotationMode = false;
    return record;
}

}  // namespace

// Failures list only what differs from the defaults instead of dumping object bytes.
void PrintTo(const DataSetting& record, std::ostream* os) {
    // GoogleTest finds this overload by argument-dependent lookup, so it has to stay outside the
    // unnamed namespaces before and after it.
    const DataSetting defaults;
    // Generic, because the arrays hold bool, float and int. Entries past the default length are
    // printed too, and an array that is too short is reported by its size.
    auto arrays = [&](const char* name, const auto& values, const auto& defaultValues) {
        for (std::size_t i = 0; i < values.size(); ++i)
            if (i >= defaultValues.size() || values[i] != defaultValues[i])
                *os << name << "[" << i << "]=" << values[i] << " ";
        if (values.size() != defaultValues.size()) *os << name << ".size=" << values.size() << " ";
    };
    arrays("stageList", record.stageList, defaults.stageList);
    arrays("stageBestTime", record.stageBestTime, defaults.stageBestTime);
    arrays("TrophyStageBestTime", record.TrophyStageBestTime, defaults.TrophyStageBestTime);
    arrays("stageStarCount", record.stageStarCount, defaults.stageStarCount);
    arrays("TrophyStageStarCount", record.TrophyStageStarCount, defaults.TrophyStageStarCount);
    *os << "sensitive=" << record.sensitive << " languageSetting=" << record.languageSetting
        << " RotationMode=" << record.RotationMode << " Volume=" << record.Volume;
}

namespace {

// Gives each test its own log, so warning and error counts start fresh, and captures the lines so
// that tests can search them.
class DataSettingRead : public ::testing::Test {
protected:
    void SetUp() override {
        log.setEchoToStderr(false);
        log.startCapture();
    }

    DataSetting Read(const std::string& text) {
        // Starting from the sentinel proves that a successful read replaces the whole record: a
        // Volume of 4 left over from it would not match an expected 10.
        DataSetting record = Sentinel();
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // The text is cut to keep the message short, as a full record has 2500 array entries.
        EXPECT_TRUE(DataSetting::FromJson(text, record, log)) << text.substr(0, 200);
        return record;
    }

    platform::Log log;
};

TEST(DataSetting, ConstructorGivesDefaults) {
    const DataSetting record;
    // The lengths are written out as 500 rather than taken from StageCount, so a change of that
    // constant that alters the save format fails here.
    EXPECT_EQ(record.stageList, std::vector<bool>(500, false));
    EXPECT_EQ(record.stageBestTime, std::vector<float>(500, 0.0f));
    EXPECT_EQ(record.TrophyStageBestTime, std::vector<float>(500, 0.0f));
    EXPECT_EQ(record.stageStarCount, std::vector<int>(500, 0));
    EXPECT_EQ(record.TrophyStageStarCount, std::vector<int>(500, 0));
    EXPECT_EQ(record.sensitive, 3);
    EXPECT_EQ(record.languageSetting, 1);
    EXPECT_TRUE(record.RotationMode);
    EXPECT_EQ(record.Volume, 10);
}

TEST(DataSetting, DefaultRecordIsCompactJsonInFieldOrder) {
    // A float of zero is written as "0", without a decimal point, so float and int arrays of
    // defaults share the same text.
    const std::string zeros = "[" + Repeat("0", 500) + "]";
    const std::string expected =
        "{\"stageList\":[" + Repeat("false", 500) + "],\"stageBestTime\":" + zeros +
        ",\"TrophyStageBestTime\":" + zeros + ",\"stageStarCount\":" + zeros +
        ",\"TrophyStageStarCount\":" + zeros +
        ",\"sensitive\":3,\"languageSetting\":1,\"RotationMode\":true,"
        "\"Volume\":10}";
    const std::string text = DataSetting().ToJson();
    EXPECT_EQ(text, expected);
    // A second, independent parser confirms that the text is valid JSON.
    EXPECT_TRUE(Json::accept(text));
}

TEST_F(DataSettingRead, RoundTripKeepsEveryValueBitForBit) {
    // 7.038531e-26 is the only float magnitude whose shortest text, read as a double, narrows to
    // its neighbour.
    float tie = 0;
    const std::string tieText = "7.038531e-26";
    // from_chars goes straight to float without a double in between, so `tie` holds the right
    // value and a reader that narrows from double fails the bit check below.
    std::from_chars(tieText.data(), tieText.data() + tieText.size(), tie);
    const std::vector<float> awkward = {
        0.1f,    1e-7f, 123.456f, FLT_MAX,     -FLT_MAX,
        FLT_MIN, -0.0f, tie,      -tie,        16777216.0f,
        1e10f,   -2.5f, 59.99f,   1.0f / 3.0f, std::numeric_limits<float>::denorm_min()};
    DataSetting written;
    for (std::size_t i = 0; i < awkward.size(); ++i) {
        written.stageBestTime[i] = awkward[i];
        // The second array is filled from its end, so awkward[0] lands at index 499 and
        // awkward[14] at 485. Together the two arrays cover both ends.
        written.TrophyStageBestTime[499 - i] = awkward[i];
    }
    written.stageList[0] = written.stageList[499] = true;
    written.stageStarCount[0] = 3;
    written.stageStarCount[499] = INT_MIN;
    written.TrophyStageStarCount[250] = INT_MAX;
    written.sensitive = 5;
    written.languageSetting = 4;
    written.RotationMode = false;
    written.Volume = 0;

    const DataSetting read = Read(written.ToJson());
    EXPECT_EQ(read, written);
    // The record comparison above cannot tell -0.0 from 0.0; the bit checks can.
    ExpectSameBits(written.stageBestTime, read.stageBestTime);
    ExpectSameBits(written.TrophyStageBestTime, read.TrophyStageBestTime);
    EXPECT_EQ(log.warningCount(), 0);
}

TEST_F(DataSettingRead, RoundTripSweepOfFloatBitPatterns) {
    std::vector<float> floats;
    // The counter is 64 bits wide because a 32-bit one could never exceed UINT32_MAX and the loop
    // would not end. The step of 40009 gives 107351 patterns spread over the whole float range.
    for (std::uint64_t bits = 0; bits <= UINT32_MAX; bits += 40009) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        // Infinities and NaNs are skipped because they are written as zero and cannot round-trip.
        if (std::isfinite(value)) floats.push_back(value);
    }
    // Each record carries one batch of values. The last batch may be shorter, and its remaining
    // entries stay 0 on both sides.
    for (std::size_t start = 0; start < floats.size(); start += DataSetting::StageCount) {
        DataSetting written;
        for (std::size_t i = 0; i < 500 && start + i < floats.size(); ++i)
            written.stageBestTime[i] = floats[start + i];
        const DataSetting read = Read(written.ToJson());
        ExpectSameBits(written.stageBestTime, read.stageBestTime);
        // Stops at the first bad batch instead of repeating the failure for the ones after it.
        if (HasFatalFailure()) return;
    }
}

TEST_F(DataSettingRead, NonFiniteFloatsAreWrittenAsZero) {
    DataSetting written;
    written.stageBestTime[0] = std::numeric_limits<float>::infinity();
    written.stageBestTime[1] = -std::numeric_limits<float>::infinity();
    written.TrophyStageBestTime[2] = std::numeric_limits<float>::quiet_NaN();
    // JSON has no notation for infinity or NaN, so the text is first checked to be valid. Zero is
    // also the default time, which is why the record read back equals a default one.
    const std::string text = written.ToJson();
    ASSERT_TRUE(Json::accept(text));
    EXPECT_EQ(Read(text), DataSetting());
}

// Restores the "C" locale however the test ends.
struct LocaleGuard {
    // The locale belongs to the whole process, so without this an early return from a failed
    // ASSERT or a skip would pass it on to later tests.
    ~LocaleGuard() { std::setlocale(LC_ALL, "C"); }
};

TEST_F(DataSettingRead, CommaDecimalLocaleChangesNothing) {
    LocaleGuard guard;
    bool found = false;
    // Locale names differ between systems. setlocale() returns null for one that is not installed,
    // and the decimal point is checked as well, so the test runs only where a comma is really in
    // force.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE"}) {
        if (std::setlocale(LC_ALL, name) && *std::localeconv()->decimal_point == ',') {
            found = true;
            break;
        }
    }
    if (!found) GTEST_SKIP() << "no locale with a comma decimal separator is installed";

    DataSetting written;
    written.stageBestTime[0] = 0.5f;
    written.TrophyStageBestTime[1] = 123.456f;
    const std::string text = written.ToJson();
    // Formatting that followed the locale would write 0,5 here, which JSON would read as two
    // entries.
    EXPECT_NE(text.find("[0.5,0,"), std::string::npos);
    EXPECT_NE(text.find("[0,123.456,"), std::string::npos);
    EXPECT_EQ(Read(text), written);
}

TEST_F(DataSettingRead, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    Json root = Json::parse(DataSetting().ToJson());
    root.erase("Volume");
    root["sensitive"] = 1;
    root["futureSetting"] = {{"nested", {1, 2, 3}}};
    const DataSetting read = Read(root.dump());
    // The sentinel passed in had a Volume of 4, so 10 shows that a missing key gives the default
    // and not the previous value.
    EXPECT_EQ(read.Volume, 10);
    EXPECT_EQ(read.sensitive, 1);

    EXPECT_EQ(Read("{}"), DataSetting());
    EXPECT_EQ(log.warningCount(), 0);
}

TEST_F(DataSettingRead, ArraysOfTheWrongLengthArePaddedOrCut) {
    // Three entries are read and the other 497 padded with false, so exactly two are true.
    DataSetting read = Read(WithKey("stageList", "[true,false,true]"));
    EXPECT_TRUE(read.stageList[0] && read.stageList[2]);
    EXPECT_EQ(read.stageList.size(), 500u);
    EXPECT_EQ(std::count(read.stageList.begin(), read.stageList.end(), true), 2);
    EXPECT_TRUE(log.capturedContains("stageList has 3 entries"));

    read = Read(WithKey("TrophyStageBestTime", "[]"));
    EXPECT_EQ(read, DataSetting());

    std::vector<int> tooLong(600, 1);
    // Index 499 is the last one kept. Its different value shows that the first 500 entries survive
    // and the surplus is cut from the end.
    tooLong[499] = 3;
    read = Read(WithKey("stageStarCount", Json(tooLong).dump()));
    EXPECT_EQ(read.stageStarCount.size(), 500u);
    EXPECT_EQ(read.stageStarCount[0], 1);
    EXPECT_EQ(read.stageStarCount[499], 3);
    EXPECT_TRUE(log.capturedContains("stageStarCount has 600 entries"));
}

// One bad or unusual value for a single key. The expected record is a default one after `expect`
// has changed the entries that should be taken.
struct FieldCase {
    const char* key;
    const char* value;
    // Empty when the value is accepted without a warning.
    const char* warning;
    std::function<void(DataSetting&)> expect;
};

TEST_F(DataSettingRead, EachValueIsTakenOrKeepsItsDefaultWithAWarning) {
    // For arrays the warning names the first refused index, and good entries after it are still
    // read. In the second stageBestTime row 3.4028235e+38 rounds to FLT_MAX, but
    // 3.4028235677973366e+38 lies halfway between FLT_MAX and 2^128 and is refused. Whole numbers
    // written with a fraction pass as ints, so 3.0 becomes 3 while 2.5 is refused; booleans and
    // strings are not converted.
    const std::vector<FieldCase> cases = {
        {"stageList", "[true,1,\"true\",null]", "stageList[1]",
         [](DataSetting& r) { r.stageList[0] = true; }},
        {"stageList", "{\"0\":true}", "stageList is not an array", [](DataSetting&) {}},
        {"stageBestTime", "[1.5,\"fast\",7]", "stageBestTime[1]",
         [](DataSetting& r) { r.stageBestTime[0] = 1.5f, r.stageBestTime[2] = 7.0f; }},
        {"stageBestTime", "[3.4028235e+38,3.4028235677973366e+38,-1e39]", "stageBestTime[1]",
         [](DataSetting& r) { r.stageBestTime[0] = FLT_MAX; }},
        {"TrophyStageBestTime", "5", "TrophyStageBestTime is not an array", [](DataSetting&) {}},
        {"stageStarCount", "[2,2.5,3.0,true]", "stageStarCount[1]",
         [](DataSetting& r) { r.stageStarCount[0] = 2, r.stageStarCount[2] = 3; }},
        {"TrophyStageStarCount", "[2147483647,2147483648,-2147483648,-2147483649]",
         "TrophyStageStarCount[1]",
         [](DataSetting& r) {
             // The two limits are taken; the values one past each of them, at indexes 1 and 3,
             // stay 0.
             r.TrophyStageStarCount[0] = INT_MAX, r.TrophyStageStarCount[2] = INT_MIN;
         }},
        {"TrophyStageStarCount", "[18446744073709551615,1]", "TrophyStageStarCount[0]",
         [](DataSetting& r) { r.TrophyStageStarCount[1] = 1; }},
        {"sensitive", "\"3\"", "sensitive is not an int", [](DataSetting&) {}},
        {"sensitive", "[5]", "sensitive is not an int", [](DataSetting&) {}},
        {"languageSetting", "null", "languageSetting is not an int", [](DataSetting&) {}},
        {"languageSetting", "2e0", "", [](DataSetting& r) { r.languageSetting = 2; }},
        {"RotationMode", "0", "RotationMode is not a bool", [](DataSetting&) {}},
        {"RotationMode", "false", "", [](DataSetting& r) { r.RotationMode = false; }},
        {"Volume", "10.5", "Volume is not an int", [](DataSetting&) {}},
        {"Volume", "-3000000000", "Volume is not an int", [](DataSetting&) {}},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        log.startCapture();
        // The counter runs on from case to case, so only the difference to this value counts.
        const int warningsBefore = log.warningCount();
        DataSetting expected;
        c.expect(expected);
        // WithKey parses and dumps the value again, so "2e0" reaches the reader as 2.0.
        const DataSetting read = Read(WithKey(c.key, c.value));
        EXPECT_EQ(read, expected);
        if (*c.warning) {
            EXPECT_TRUE(log.capturedContains(c.warning));
        } else {
            EXPECT_EQ(log.warningCount(), warningsBefore);
        }
    }
}

TEST_F(DataSettingRead, AWhollyWrongArrayDoesNotFloodTheLog) {
    const DataSetting read = Read(WithKey("stageStarCount", "[" + Repeat("\"x\"", 500) + "]"));
    EXPECT_EQ(read, DataSetting());
    // All 500 entries are bad, yet only the first ones get their own warning and a "more entries"
    // line stands for the rest.
    EXPECT_LT(log.warningCount(), 20);
    EXPECT_TRUE(log.capturedContains("stageStarCount[0]"));
    EXPECT_TRUE(log.capturedContains("more entries"));
}

TEST_F(DataSettingRead, ValidUtf8AndALeadingByteOrderMarkAreAccepted) {
    const DataSetting read = Read(
        "\xEF\xBB\xBF{\"playerName\":\"\xED\x94\x8C\xEB\xA0\x88\xEC\x9D\xB4\xEC\x96\xB4 "
        "\xF0\x9F\x9A\x81 \\u00e9\",\"Volume\":4}");
    EXPECT_EQ(read.Volume, 4);
}

TEST_F(DataSettingRead, UnreadableTextFailsAndLeavesTheRecordAlone) {
    // The cases cover empty and cut-off text, trailing characters, a root that is not an object, a
    // number beyond double, and bad escapes or UTF-8. Bad bytes under the unknown key "name" still
    // reject the whole text, even though that key would otherwise be ignored.
    const std::vector<std::string> texts = {
        "",
        "   ",
        "{",
        "not json",
        "{\"Volume\":4}x",
        "{\"Volume\":4,}",
        "[1,2]",
        "42",
        "\"text\"",
        "null",
        "{\"Volume\":1e400}",
        "{\"name\":\"\\ud800\"}",
        "{\"name\":\"\xFF\"}",
        "{\"name\":\"\xC0\xAF\"}",          // overlong '/'
        "{\"name\":\"\xED\xA0\x80\"}",      // encoded surrogate
        "{\"name\":\"\xF4\x90\x80\x80\"}",  // past U+10FFFF
        "{\"name\":\"\xE2\x82\"}",          // cut short
        "{\"Volume\":4}\xE2\x82",
    };
    for (const std::string& text : texts) {
        // PrintToString escapes bytes that are not printable, so the trace stays readable for the
        // broken UTF-8 cases.
        SCOPED_TRACE(testing::PrintToString(text));
        const int errorsBefore = log.errorCount();
        DataSetting record = Sentinel();
        EXPECT_FALSE(DataSetting::FromJson(text, record, log));
        EXPECT_EQ(record, Sentinel());
        EXPECT_EQ(log.errorCount(), errorsBefore + 1);
    }
}

}  // namespace

namespace {

// A record from a broken or hostile store: refused with one short error line, whatever its size
// or depth, and the record in hand is kept.
TEST_F(DataSettingRead, HostileTextIsRefusedWithAShortErrorLine) {
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // The numbers follow from the texts. The first has 9 characters before the 52428800 x's and 2
    // after them, 52428811 in all. The second has 9 + 1000000 characters and ends inside the
    // string, so the error is at column 1000010; it stays below the 1 MiB cap of 1048576 and
    // therefore reaches the parser.
    const Case cases[] = {
        {"50 MB of one string", "{\"name\":\"" + std::string(50u << 20, 'x') + "\"}",
         "save record: larger than 1 MiB (52428811 bytes)"},
        {"a broken string just under the cap", "{\"name\":\"" + std::string(1000000, 'x'),
         "save record: malformed JSON: parse error at line 1, column 1000010"},
        {"deep nesting", "{\"Volume\":" + std::string(100000, '[') + "}",
         "save record: nested more than 16 levels deep (at Volume[0][0]"},
        {"a number past double", "{\"stageBestTime\":[1,4e800]}",
         "save record: field \"stageBestTime[1]\": number overflow parsing '4e800'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataSetting record = Sentinel();
        EXPECT_FALSE(DataSetting::FromJson(c.text, record, log));
        EXPECT_EQ(record, Sentinel());
        // Must stop the test when nothing was logged, because back() on an empty list is
        // undefined.
        ASSERT_FALSE(log.captured().empty());
        const std::string& line = log.captured().back().text;
        // Only the beginning is compared, since the nesting message goes on with the path. The
        // length limit below makes sure that neither this path nor the input is copied into the
        // log at full length.
        EXPECT_TRUE(line.starts_with(c.message)) << line.substr(0, 300);
        EXPECT_LT(line.size(), 250u) << line.substr(0, 300);
    }
}

}  // namespace
