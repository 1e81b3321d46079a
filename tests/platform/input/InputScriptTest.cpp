/*
 * Tests the input script from its text form to the touches a game reads. Parsing is checked for
 * the events it yields and for the exact wording of its errors, loading for refusing what is not a
 * regular file, and writing for reading back to the same events. The playing tests feed a script
 * into an Input frame by frame: feed hands over the events that are due, beginFrame makes them
 * readable, and only then are touches and presses compared. The last test runs a script through
 * the engine harness to tie script frames to the engine's own count.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "support/PlatformHarness.h"

using namespace platform;

namespace {

// A parse error is recorded as a failure with its message, and an empty script comes back, so the
// calling test runs on without dereferencing an empty optional.
InputScript parseOrFail(std::string_view text) {
    std::string error;
    std::optional<InputScript> script = InputScript::parse(text, "test.input", error);
    EXPECT_TRUE(script) << error;
    return script ? *script : InputScript{};
}

// "finger:Phase@x,y" for each touch of the frame, in touch order.
std::string describeFrame(const Input& input, bool positions = true) {
    std::string text;
    for (const Touch& t : input.touches()) {
        if (!text.empty()) text += ' ';
        text += std::to_string(t.fingerId) + ":" + touchPhaseName(t.phase);
        // The casts drop fractions, so 1000.5 would show as 1000; scripts compared through this
        // text should use whole pixels.
        if (positions)
            text +=
                "@" + std::to_string(int(t.position.x)) + "," + std::to_string(int(t.position.y));
    }
    return text;
}

// Plays the script on a fresh Input and returns one text per frame, empty when there are no
// touches. Frames count from 1, so frame n is entry n - 1.
std::vector<std::string> play(std::string_view text, int frames, bool positions = true) {
    InputScript script = parseOrFail(text);
    Input input;
    std::vector<std::string> seen;
    for (int frame = 1; frame <= frames; ++frame) {
        // Feeding has to come before beginFrame: an event fed after it would not show until the
        // next frame, and the expected lists would shift by one.
        script.feed(input, frame);
        input.beginFrame();
        seen.push_back(describeFrame(input, positions));
    }
    return seen;
}

TEST(InputScript, ReadsEveryActionWithCommentsAndBlankLines) {
    // The layout is uneven on purpose: leading spaces, a tab, a CRLF ending, an exponent, a
    // trailing comment and a last line without a line break must all be read.
    InputScript script = parseOrFail(
        "# a lift on the right, a stick on the left\n"
        "\n"
        "1 screen 1280 720\n"
        "1 down 0 1000.5 200   # right thumb\n"
        "  3\tmove 0 1010 -4e1\r\n"
        "3 tilt 0.25 -0.5 -0.75\n"
        "9 up 0 1010 210\n"
        "12 cancel 3\n"
        "12 back");
    const auto& e = script.events();
    // Nine lines of text give seven events, as the comment line and the blank line yield none.
    ASSERT_EQ(e.size(), 7u);
    EXPECT_EQ(e[0].action, InputScript::Action::Screen);
    EXPECT_EQ(e[0].width, 1280);
    EXPECT_EQ(e[0].height, 720);
    EXPECT_EQ(e[1].action, InputScript::Action::Down);
    EXPECT_EQ(e[1].position, (Vec2{1000.5f, 200.0f}));
    EXPECT_EQ(e[1].line, 4);
    EXPECT_EQ(e[2].frame, 3);
    EXPECT_EQ(e[2].position, (Vec2{1010.0f, -40.0f}));
    EXPECT_EQ(e[3].acceleration, (Vec3{0.25f, -0.5f, -0.75f}));
    EXPECT_EQ(e[5].action, InputScript::Action::Cancel);
    EXPECT_EQ(e[5].fingerId, 3);
    EXPECT_EQ(e[6].action, InputScript::Action::Back);
    EXPECT_EQ(script.lastFrame(), 12);
}

TEST(InputScript, MistakesNameFileLineAndWhat) {
    struct Case {
        const char* text;
        const char* message;
    };
    // A message is looked for as a part of the error, so some rows give just the piece that
    // matters. The last row shows that frames may not go backwards, while other tests here put
    // several events in one frame.
    const Case cases[] = {
        {"0 down 0 1 2", "test.input:1: expected a frame number (1 or more), got \"0\""},
        {"x down 0 1 2", "test.input:1: expected a frame number (1 or more), got \"x\""},
        {"1.5 down 0 1 2", "got \"1.5\""},
        {"4", "test.input:1: frame 4 has no action"},
        {"\n\n4 tap 0 1 2", "test.input:3: unknown action \"tap\""},
        {"4 down 0 1", "test.input:1: down takes finger x y (3 values), got 2"},
        {"4 cancel 0 1", "cancel takes finger (1 value), got 2"},
        {"4 down -1 1 2", "finger id must be a whole number 0 or more, got \"-1\""},
        {"4 down 0 1 two", "position must be two numbers in pixels"},
        {"4 up 0 nan 2", "position must be two numbers"},
        {"4 tilt 0 0 inf", "tilt must be three numbers in g, got \"inf\""},
        {"4 screen 0 720", "screen size must be two whole numbers of pixels from 1 to 16384"},
        {"4 screen 20000 20000", "from 1 to 16384, got \"20000\" \"20000\""},
        {"4 screen 1280 16385", "from 1 to 16384, got \"1280\" \"16385\""},
        {"4 screen 1280.5 720", "screen size must be two whole numbers"},
        {"4 back 1", "test.input:1: back takes no values, got 1"},
        {"4 focus", "focus takes lost or gained (1 value), got 0"},
        {"4 focus away", "focus takes lost or gained, got \"away\""},
        {"4 key", "test.input:1: key takes a key's name"},
        {"4 button   # none", "button takes a gamepad button's name"},
        {"5 down 0 1 2\n4 up 0 1 2", "test.input:2: frame 4 comes after frame 5"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::parse(c.text, "test.input", error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos)
            << "script: " << c.text << "\nmessage: " << error;
    }
}

// A word of a script may be anything a broken tool writes: the message stays one short line.
TEST(InputScript, MistakesShowTheScriptsWordsCutAndEscaped) {
    // Ten megabytes in a single word; the message may keep just its first sixty characters.
    const std::string huge(10 << 20, 'x');
    const std::string sixty = std::string(60, 'x') + "...";
    struct Case {
        std::string text;
        std::string message;
    };
    // Size alone does not make a number wrong: ten million nines are refused as a frame number,
    // but the same count of zeros before a 7 is simply frame 7. In the last row the closing
    // carriage return belongs to the line ending and does not appear in the message.
    const Case cases[] = {
        {"1 " + huge,
         "test.input:1: unknown action \"" + sixty +
             "\" (expected down, move, up, cancel, tilt, screen, back, focus, key or button)"},
        {std::string(10 << 20, '9') + " down 0 1 2",
         "test.input:1: expected a frame number (1 or more), got \"" + std::string(60, '9') +
             "...\""},
        {std::string(10 << 20, '0') + "7", "test.input:1: frame 7 has no action"},
        {"1 focus \x1b[2J", "test.input:1: focus takes lost or gained, got \"\\x1b[2J\""},
        {"1 down 0 1 \x1b]0;title\x07\r",
         "test.input:1: position must be two numbers in pixels, got \"1\" \"\\x1b]0;title\\x07\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::parse(c.text, "test.input", error));
        // Here the whole message must match, so anything left uncut or unescaped fails the test.
        EXPECT_EQ(error, c.message) << error.substr(0, 300);
    }
}

TEST(InputScript, LoadNamesAMissingFile) {
    std::string error;
    EXPECT_FALSE(InputScript::load("/nonexistent/touches.input", error));
    EXPECT_NE(error.find("/nonexistent/touches.input"), std::string::npos) << error;
}

// The upper limit is inclusive; the table of mistakes above has 16385 refused.
TEST(InputScript, TheLargestScreenIsTaken) {
    std::string error;
    auto script = InputScript::parse("1 screen 16384 16384", "test.input", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->events()[0].width, 16384);
}

// None of these may block or read without end: a FIFO without a writer, an endless device, a
// folder.
TEST(InputScript, LoadRefusesWhatIsNotARegularFileWithoutWaiting) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("skyrotor-script-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path fifo = dir / "pipe.input";
    // Opening a FIFO for reading normally waits until a writer opens it, and none ever does here,
    // so a plain open would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::filesystem::path file;
        const char* reason;
    };
    // The temporary folder itself serves as the directory case, which has a reason of its own.
    const Case cases[] = {
        {fifo, "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {dir, "a directory, not a file"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::load(c.file, error)) << c.file;
        EXPECT_EQ(error, c.file.string() + ": cannot read the input script: " + c.reason);
    }
    std::filesystem::remove_all(dir);
}

TEST(InputScript, TextPastTheCapIsRefusedWhole) {
    // The text is one long comment, valid apart from its length, so the refusal can come from the
    // size alone.
    std::string text(InputScript::maxBytes + 1, '#');
    std::string error;
    EXPECT_FALSE(InputScript::parse(text, "big.input", error));
    EXPECT_EQ(error, "big.input: larger than 128 MiB");
    // One byte less is exactly maxBytes, which is still accepted. It also shows that a script
    // without events parses.
    text.pop_back();
    EXPECT_TRUE(InputScript::parse(text, "big.input", error)) << error;
}

TEST(InputScript, WrittenTextReadsBackToTheSameEvents) {
    using Action = InputScript::Action;
    // Fields not set afterwards keep their defaults, and the comparison below covers those too.
    auto event = [](std::int64_t frame, Action action) {
        InputScript::Event e;
        e.frame = frame;
        e.action = action;
        return e;
    };
    InputScript::Event screen = event(1, Action::Screen);
    screen.width = 800;
    screen.height = 600;
    InputScript::Event down = event(2, Action::Down);
    down.fingerId = 4;
    // Neither value is exact in binary, so the written text needs enough digits to lead back to
    // the same float.
    down.position = {0.1f, 1e-7f};
    InputScript::Event tilt = event(2, Action::Tilt);
    // Negative zero equals zero under ==, so a lost sign would go unnoticed without the comparison
    // of bits below.
    tilt.acceleration = {-0.0f, 1.0f / 3.0f, -1.0f};
    InputScript::Event cancel = event(7, Action::Cancel);
    cancel.fingerId = 4;
    InputScript::Event back = event(7, Action::Back);
    InputScript::Event lost = event(8, Action::Focus);
    lost.hasFocus = false;
    InputScript::Event gained = event(9, Action::Focus);
    InputScript::Event key = event(9, Action::Key);
    // A name with a space in it must come back whole, not cut at the first word.
    key.control = "Left Shift";
    InputScript::Event button = event(10, Action::Button);
    button.control = "x";
    InputScript script;
    // The events are added in rising frame order, because parse refuses text whose frames go
    // backwards.
    for (const auto& e : {screen, down, tilt, cancel, back, lost, gained, key, button})
        script.add(e);
    InputScript again = parseOrFail(script.toText());
    // This must stop the test on a mismatch, as the loop below indexes both lists by the size of
    // the first.
    ASSERT_EQ(again.events().size(), script.events().size());
    auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    for (std::size_t i = 0; i < script.events().size(); ++i) {
        const auto& a = script.events()[i];
        const auto& b = again.events()[i];
        EXPECT_EQ(a.frame, b.frame);
        EXPECT_EQ(a.action, b.action);
        EXPECT_EQ(a.fingerId, b.fingerId);
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.height, b.height);
        EXPECT_EQ(a.hasFocus, b.hasFocus);
        EXPECT_EQ(a.control, b.control);
        for (auto [x, y] : {std::pair{a.position.x, b.position.x},
                            {a.position.y, b.position.y},
                            {a.acceleration.x, b.acceleration.x},
                            {a.acceleration.y, b.acceleration.y},
                            {a.acceleration.z, b.acceleration.z}})
            EXPECT_EQ(bits(x), bits(y)) << "event " << i;
    }
}

TEST(InputScript, PlaysEachPhaseOncePerFrame) {
    std::vector<std::string> frames = play(
        "2 down 0 100 50\n"
        "3 down 1 900 40\n"
        "4 move 0 120 50\n"
        "5 cancel 1\n"
        "6 up 0 130 60\n",
        8);
    // A touch that ended or was canceled stays readable for one frame and is then gone. Finger 1
    // begins in frame 3, is stationary in frame 4, canceled in frame 5 and missing from frame 6. A
    // move likewise lasts one frame: finger 0 moves in frame 4 and is stationary at the new place
    // in frame 5.
    const std::vector<std::string> expected = {
        "",
        "0:Began@100,50",
        "0:Stationary@100,50 1:Began@900,40",
        "0:Moved@120,50 1:Stationary@900,40",
        "0:Stationary@120,50 1:Canceled@900,40",
        "0:Ended@130,60",
        "",
        "",
    };
    EXPECT_EQ(frames, expected);
}

TEST(InputScript, PressAndReleaseInOneFrameIsSeenOverTwoFrames) {
    // Both events arrive in frame 2, but the release is held back to frame 3, so a quick tap is
    // not lost. Each phase keeps its own position: 10,20 for the press and 11,21 for the release.
    EXPECT_EQ(play("2 down 5 10 20\n2 up 5 11 21\n", 4),
              (std::vector<std::string>{"", "5:Began@10,20", "5:Ended@11,21", ""}));
    // Lifted and pressed again before anyone read it: the second press is a new touch.
    EXPECT_EQ(play("2 down 5 10 20\n3 up 5 10 20\n3 down 5 30 40\n", 4),
              (std::vector<std::string>{"", "5:Began@10,20", "5:Ended@10,20 5:Began@30,40",
                                        "5:Stationary@30,40"}));
}

TEST(InputScript, FeedCatchesUpOnSkippedFramesAndSetsTiltAndScreen) {
    InputScript script = parseOrFail("1 screen 640 480\n2 tilt 0.5 0 -0.5\n5 down 0 1 1\n");
    Input input;
    // Frames 1 and 2 were never fed on their own; feeding frame 3 delivers both and leaves the
    // press of frame 5 waiting.
    script.feed(input, 3);
    // Screen size and tilt can be read straight after feed, whereas the press below is read after
    // beginFrame.
    EXPECT_EQ(input.screenWidth(), 640);
    EXPECT_EQ(input.screenHeight(), 480);
    EXPECT_EQ(input.acceleration(), (Vec3{0.5f, 0.0f, -0.5f}));
    EXPECT_FALSE(script.finished());
    script.feed(input, 9);
    EXPECT_TRUE(script.finished());
    input.beginFrame();
    EXPECT_EQ(describeFrame(input), "0:Began@1,1");
}

TEST(InputScript, BackIsReadInTheFrameAfterItsPressOnly) {
    InputScript script = parseOrFail("2 back\n2 back\n4 back\n");
    Input input;
    std::vector<bool> seen;
    for (int frame = 1; frame <= 5; ++frame) {
        script.feed(input, frame);
        input.beginFrame();
        seen.push_back(input.backPressed());
    }
    // Two presses in frame 2 read as one, and the next frame is false again, so a press is neither
    // counted twice nor carried over.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true, false}));
}

// A key or button pressed reads in the next frame only, named as the script names it.
TEST(InputScript, AKeyOrButtonPressIsReadInTheFrameAfterIt) {
    InputScript script = parseOrFail("2 key Left Shift\n3 button x\n");
    Input input;
    std::vector<std::optional<ControlPress>> seen;
    for (int frame = 1; frame <= 4; ++frame) {
        script.feed(input, frame);
        input.beginFrame();
        seen.push_back(input.controlPressed());
    }
    // The flag in ControlPress is false for a key and true for a gamepad button.
    EXPECT_EQ(seen, (std::vector<std::optional<ControlPress>>{
                        std::nullopt, ControlPress{false, "Left Shift"}, ControlPress{true, "x"},
                        std::nullopt}));
}

// As the window does: one notice per change, and losing the focus cancels the script's fingers.
TEST(InputScript, FocusChangesAreToldOnceAndLosingItCancelsHeldFingers) {
    InputScript script = parseOrFail(
        "1 down 0 100 50\n"
        "1 down 1 900 40\n"
        "2 up 1 900 40\n"
        "3 focus gained\n"  // already in focus: no notice
        "4 focus lost\n"
        "4 focus lost\n"
        "5 down 2 10 10\n"
        "6 focus gained\n");
    Input input;
    std::vector<std::string> seen;
    for (int frame = 1; frame <= 7; ++frame) {
        // The notice comes from inside feed, so it lands in the list ahead of the touches of the
        // same frame.
        script.feed(input, frame, [&](bool hasFocus) {
            seen.push_back("frame " + std::to_string(frame) + (hasFocus ? " gained" : " lost"));
        });
        input.beginFrame();
        seen.push_back(describeFrame(input, false));
    }
    // Seven frames and two notices make nine entries. Finger 1 was lifted in frame 2, so losing
    // the focus in frame 4 cancels finger 0 alone. Finger 2, pressed while the focus is away,
    // still begins, and regaining the focus leaves it held.
    const std::vector<std::string> expected = {
        "0:Began 1:Began", "0:Stationary 1:Ended", "0:Stationary", "frame 4 lost", "0:Canceled",
        "2:Began",         "frame 6 gained",       "2:Stationary", "2:Stationary",
    };
    EXPECT_EQ(seen, expected);

    script.rewind();  // a replay starts in focus with nothing held
    Input again;
    std::vector<bool> notices;
    // No beginFrame is needed, since only the notices are compared and feed gives those itself.
    for (int frame = 1; frame <= 7; ++frame)
        script.feed(again, frame, [&](bool hasFocus) { notices.push_back(hasFocus); });
    EXPECT_EQ(notices, (std::vector<bool>{false, true}));
}

TEST(InputScript, FrameNumbersMatchTheEnginesFrameCount) {
    // Steps a real engine instead of a bare Input, so this test fails if the engine's count and
    // the script's frames drift apart. Two steps leave the press of frame 3 unread; the third
    // shows it as Began while frameCount is 3.
    support::PlatformHarness harness;
    harness.engine().setScene(std::make_unique<Scene>(harness.engine(), "Empty"));
    InputScript script = parseOrFail("3 down 2 10 10\n");
    const Input& input = harness.engine().input();
    harness.step(2, script);
    EXPECT_EQ(input.touchCount(), 0);
    harness.step(1, script);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(harness.engine().time().frameCount(), 3);
}

}  // namespace
