/*
 * Compares what inQuotes makes of plain, long, control and malformed input with the exact text
 * expected, row by row, then checks shownInput and a limit passed by the caller.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/InQuotes.h"

using namespace platform;

namespace {

// Repeats a whole string, since the std::string fill constructor takes a single char and "€" is
// three bytes in UTF-8.
std::string times(std::string_view text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

TEST(InQuotes, ShowsInputAsOneLineOfWholeCharactersCutAfterSixty) {
    struct Case {
        const char* what;
        std::string text;
        std::string shown;
    };
    // An escape is never cut in half: 59 letters and a line break would show as 61 characters, so
    // the break goes and "..." follows the letters. The NUL row passes its length because a bare
    // literal would end at the NUL.
    const Case cases[] = {
        {"plain", "Character/MainBody", "\"Character/MainBody\""},
        {"empty", "", "\"\""},
        {"exactly sixty", std::string(60, 'a'), "\"" + std::string(60, 'a') + "\""},
        {"sixty-one", std::string(61, 'a'), "\"" + std::string(60, 'a') + "...\""},
        {"a megabyte", std::string(1 << 20, 'x'), "\"" + std::string(60, 'x') + "...\""},
        {"characters, not bytes", times("€", 61), "\"" + times("€", 60) + "...\""},
        {"line breaks and tabs", "two\nlines\r\tand", "\"two\\nlines\\r\\tand\""},
        {"a terminal's escape", "\x1b[31mred\x1b[0m", "\"\\x1b[31mred\\x1b[0m\""},
        {"NUL and DEL", std::string("a\0b\x7f", 4), "\"a\\x00b\\x7f\""},
        {"C1 controls",
         "\xc2\x9b"
         "2J\xc2\x85",
         "\"\\u009b2J\\u0085\""},
        {"other accented text is kept", "é ü 한 漢 \xf0\x9f\x9a\x81",
         "\"é ü 한 漢 \xf0\x9f\x9a\x81\""},
        {"bytes that are not UTF-8", "a\xff\xc3(\xed\xa0\x80", "\"a\\xff\\xc3(\\xed\\xa0\\x80\""},
        {"an escape counts as what it shows", std::string(59, 'a') + "\n",
         "\"" + std::string(59, 'a') + "...\""},
    };
    for (const Case& c : cases) EXPECT_EQ(inQuotes(c.text), c.shown) << c.what;
    // shownInput cuts in the same way but adds no quotes.
    EXPECT_EQ(shownInput(std::string(61, 'b')), std::string(60, 'b') + "...");
    EXPECT_EQ(inQuotes("abcdef", 3), "\"abc...\"");
}

}  // namespace
