/*
 * Checks how argument lists and the failure variable's text become run options, and which message
 * comes back when they are refused. Each parse writes into an options object and an error string
 * supplied by the caller, and returns false on a refusal. Options can be filled by several calls
 * in a row, which is how failures from flags and from the environment are joined. Wrong input is
 * covered by a table that pairs arguments with a piece of the expected message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/CommandLine.h"

namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, DefaultsWithoutArguments) {
    host::RunOptions options;
    std::string error;
    ASSERT_TRUE(host::parseCommandLine({}, options, error)) << error;
    EXPECT_EQ(options.scene, "Menu");
    EXPECT_FALSE(options.headless);
    // Frames and seconds can be unset, which differs from zero: a later test gives 0 frames and
    // expects that value back.
    EXPECT_FALSE(options.frames);
    EXPECT_FALSE(options.seconds);
    EXPECT_EQ(options.seed, 1u);
    EXPECT_TRUE(options.dataDir.empty());
    EXPECT_TRUE(options.report.empty());
    // Zero can stand for no size given, because --size accepts nothing below 1.
    EXPECT_EQ(options.width, 0);
    EXPECT_TRUE(options.screenshot.empty());
    EXPECT_FALSE(options.failures.any());
}

TEST(CommandLine, FailuresAddUpFromTheFlagsAndTheEnvironment) {
    host::RunOptions options;
    std::string error;
    ASSERT_TRUE(
        host::parseCommandLine({"--fail", "sign-in", "--fail=no-fill,write"}, options, error))
        << error;
    // A null text, as getenv returns for an unset variable, succeeds and leaves the flags'
    // failures in place.
    ASSERT_TRUE(host::readFailureEnvironment(nullptr, options, error));
    // Names come out in a fixed order, not the order given: no-fill was named before write but is
    // listed after it.
    EXPECT_EQ(options.failures.names(), "sign-in,write,no-fill");
    ASSERT_TRUE(host::readFailureEnvironment("offline", options, error));
    EXPECT_EQ(options.failures.names(), "sign-in,write,offline,no-fill");
    EXPECT_FALSE(host::readFailureEnvironment("read,nope", options, error));
    EXPECT_NE(error.find("SKYROTOR_FAIL: unknown failure \"nope\""), std::string::npos) << error;
    // The list is refused as a whole. Although read is valid and stands before the unknown name,
    // it must not be switched on.
    EXPECT_FALSE(options.failures.read);
}

TEST(CommandLine, ReadsEveryFlagInBothForms) {
    host::RunOptions options;
    std::string error;
    // Values follow either as the next argument or after an equals sign. A lone dash is accepted
    // as the value of --report, and the space in the input name survives because arguments arrive
    // already split.
    ASSERT_TRUE(host::parseCommandLine(
        {"--headless", "--scene", "Stage_3", "--seconds=2.5", "--seed", "18446744073709551615",
         "--data-dir=/tmp/d", "--input", "a b.input", "--report", "-", "--size", "800x600",
         "--screenshot=shot.png", "--export-save=out.json", "--safe-area", "10,20,30,0"},
        options, error))
        << error;
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.scene, "Stage_3");
    EXPECT_EQ(options.seconds, 2.5);
    // The largest unsigned 64-bit number, which would lose digits if it went through a double or a
    // signed type.
    EXPECT_EQ(options.seed, 18446744073709551615ull);
    EXPECT_EQ(options.dataDir, "/tmp/d");
    EXPECT_EQ(options.inputFile, "a b.input");
    EXPECT_EQ(options.report, "-");
    EXPECT_EQ(options.width, 800);
    EXPECT_EQ(options.height, 600);
    EXPECT_EQ(options.screenshot, "shot.png");
    EXPECT_EQ(options.exportSave, "out.json");
    // The flag takes left, top, right, bottom, while the braces list left, bottom, right, top, so
    // 20 moves to the end and 0 to second place.
    EXPECT_EQ(options.safeArea, (platform::ScreenInsets{10, 0, 30, 20}));

    // New options are needed here, as the first set already holds seconds and the two limits
    // exclude each other.
    host::RunOptions framesOnly;
    ASSERT_TRUE(
        host::parseCommandLine({"--frames", "0", "--help", "--version"}, framesOnly, error));
    EXPECT_EQ(framesOnly.frames, 0);
    EXPECT_TRUE(framesOnly.help);
    EXPECT_TRUE(framesOnly.version);
}

TEST(CommandLine, RejectsWrongFlagsAndValues) {
    // The message is matched as a substring, so a row names just the part that matters to it.
    struct Case {
        Args args;
        const char* message;
    };
    // Several rows sit just past a rule: an empty value counts as missing, 3e17 is finite but
    // above 1e9, 20000 exceeds the 16384 pixel limit, and the twenty-digit seed does not fit 64
    // bits. The last row expects the newline and escape character to be quoted as visible text, so
    // they cannot act on a terminal.
    const Case cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"headless"}, "unknown option \"headless\""},
        {{"--scene"}, "--scene needs a value"},
        {{"--scene="}, "--scene needs a value"},
        {{"--seconds", "ten"}, "--seconds needs a number"},
        {{"--seconds", "-1"}, "--seconds needs a number"},
        {{"--seconds", "inf"}, "--seconds needs a number"},
        {{"--frames", "3.5"}, "--frames needs a whole number"},
        {{"--frames", "-2"}, "--frames needs a whole number"},
        {{"--seed", "-7"}, "--seed needs a whole number"},
        {{"--seed", "99999999999999999999"}, "--seed needs a whole number"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--seconds", "1", "--frames", "30"}, "not both"},
        {{"--size", "1280"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "0x720"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "1280x"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "1280x720x3"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "20000x10"}, "--size needs WIDTHxHEIGHT"},
        {{"--safe-area", "1,2,3"}, "--safe-area needs LEFT,TOP,RIGHT,BOTTOM"},
        {{"--safe-area", "1,2,3,4,5"}, "--safe-area needs LEFT,TOP,RIGHT,BOTTOM"},
        {{"--safe-area", "1,-2,3,4"}, "--safe-area needs LEFT,TOP,RIGHT,BOTTOM"},
        {{"--safe-area", "1,,3,4"}, "--safe-area needs LEFT,TOP,RIGHT,BOTTOM"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--seconds", "1e300"}, "--seconds needs a number of seconds from 0 to 1e9"},
        {{"--seconds", "3e17"}, "--seconds needs a number of seconds from 0 to 1e9"},
        {{"--scene", "../Stage_1"}, "--scene \"../Stage_1\" is not a name"},
        {{"--scene", "/home/me/Try"}, "give --scene-file PATH"},
        {{"--scene", "Levels/Try"}, "is not a name"},
        {{"--scene-file", "Try.json", "--scene", "Stage_1"}, "give --scene or --scene-file"},
        {{"--fail", "open,disk"}, "--fail: unknown failure \"disk\""},
        {{"--fail="}, "--fail needs a value"},
        {{"--import-save"}, "--import-save needs a value"},
        {{"--export-save", "a.json", "--import-save", "b.json"},
         "give --export-save or --import-save, not both"},
        {{"--frames", "1\n\x1b[2J"},
         "--frames needs a whole number 0 or more, got \"1\\n\\x1b[2J\""},
    };
    for (const Case& c : cases) {
        // Fresh options for each row keep a limit or scene set by one from clashing with the next.
        host::RunOptions options;
        std::string error;
        EXPECT_FALSE(host::parseCommandLine(c.args, options, error)) << c.args[0];
        EXPECT_NE(error.find(c.message), std::string::npos) << c.args[0] << ": " << error;
    }
    // A pasted megabyte is quoted back short.
    host::RunOptions options;
    std::string error;
    // The argument is 1,048,576 nines with no x, so it fails on its form, and the whole message is
    // compared to show that the quote stops after 60 characters and three dots.
    EXPECT_FALSE(host::parseCommandLine({"--size", std::string(1 << 20, '9')}, options, error));
    EXPECT_EQ(error, "--size needs WIDTHxHEIGHT in pixels, 1 to 16384 each, got \"" +
                         std::string(60, '9') + "...\"");
}

}  // namespace
