/*
 * Checks that input recorded as script text plays back to the same input, frame by frame. record()
 * feeds events to an Input with a recorder attached and keeps a description of each frame;
 * replay() parses the recorded text, feeds it to a fresh Input and describes the same frames. When
 * both lists are equal, the text has kept what can be read from the input. One test also pins the
 * exact text, the other feeds seeded random events.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"

using namespace platform;

namespace {

// Everything the game can read from an input in one frame.
std::string describeFrame(const Input& input, bool focused) {
    // std::to_string prints floats with six decimals, so two frames count as equal when they agree
    // to that precision.
    std::string text =
        std::to_string(input.screenWidth()) + "x" + std::to_string(input.screenHeight()) +
        " tilt " + std::to_string(input.acceleration().x) + "," +
        std::to_string(input.acceleration().y) + "," + std::to_string(input.acceleration().z) +
        (input.backPressed() ? " back" : "") + (focused ? "" : " away");
    for (const Touch& t : input.touches())
        text += " " + std::to_string(t.fingerId) + ":" + touchPhaseName(t.phase) + "@" +
                std::to_string(t.position.x) + "," + std::to_string(t.position.y);
    return text;
}

InputScript parseOrFail(const std::string& text) {
    std::string error;
    std::optional<InputScript> script = InputScript::parse(text, "recorded.input", error);
    EXPECT_TRUE(script) << error << "\n" << text;
    // The failed parse is already reported by now; an empty script lets the caller go on without
    // reading an empty optional.
    return script ? *script : InputScript{};
}

struct Recording {
    std::vector<std::string> frames;  // what the recorded input read, frame by frame
    std::string text;                 // the recording of those frames
};

// Runs `frames` frames of an input with a recorder attached; `feed(input, frame, focus)` plays
// the frame's events, as a window's pump does, before the frame begins.
Recording record(int frames,
                 const std::function<void(Input&, int, const std::function<void(bool)>&)>& feed,
                 Input input = {}) {
    // The recorder is given the input as it stands, so a screen size and tilt set before the first
    // frame can be written as events of frame 1.
    InputRecorder recorder(input);
    input.setRecorder(&recorder);
    bool focused = true;
    // Focus is not part of Input, so it is told to the recorder directly and also kept here for
    // the frame's description.
    auto focus = [&](bool hasFocus) {
        focused = hasFocus;
        recorder.focusChanged(hasFocus);
    };
    Recording out;
    for (int frame = 1; frame <= frames; ++frame) {
        // The recorder must know the frame number before any event arrives, or the events would be
        // booked under the frame before. The input's own beginFrame() comes after the feed, since
        // it makes the fed events readable.
        recorder.beginFrame(frame);
        feed(input, frame, focus);
        input.beginFrame();
        out.frames.push_back(describeFrame(input, focused));
    }
    // The pump that found the window closed: its events belong to no frame.
    recorder.beginFrame(frames + 1);
    input.fingerDown(9, {1, 1});
    input.pressBack();
    // Only events up to `frames` are wanted: with 6 frames, the press and the back just fed under
    // frame 7 must leave no line in the text.
    out.text = recorder.script(frames).toText();
    return out;
}

std::vector<std::string> replay(const std::string& text, int frames) {
    InputScript script = parseOrFail(text);
    Input input;
    // The headless runner sizes its screen from frame 1's screen line.
    for (const InputScript::Event& e : script.events())
        if (e.frame == 1 && e.action == InputScript::Action::Screen)
            input.setScreenSize(e.width, e.height);
    bool focused = true;
    std::vector<std::string> seen;
    for (int frame = 1; frame <= frames; ++frame) {
        // Keeps the same order as record(), feeding first and beginning the frame after, so both
        // lists describe a frame at the same moment.
        script.feed(input, frame, [&](bool hasFocus) { focused = hasFocus; });
        input.beginFrame();
        seen.push_back(describeFrame(input, focused));
    }
    return seen;
}

}  // namespace

TEST(InputRecorder, WritesWhatEachFrameWasFedAndLeavesOutWhatChangedNothing) {
    Input start;
    start.setScreenSize(1280, 720);
    start.setAcceleration({0.5f, 0.0f, -0.75f});
    const Recording r = record(
        6,
        [](Input& in, int frame, const std::function<void(bool)>& focus) {
            // Frame 4 has no case: nothing is fed, so the text has no line for it, and playback
            // must still show the held finger there.
            switch (frame) {
                case 1:
                    in.setScreenSize(1280, 720);  // unchanged
                    in.fingerDown(0, {100.25f, 50});
                    break;
                case 2:
                    in.fingerMove(0, {110, 50});
                    in.fingerMove(0, {120.5f, 60});  // only where it ended up is read
                    in.fingerMove(3, {1, 1});        // not down
                    in.fingerDown(1, {900, 300});
                    in.fingerUp(1, {905, 300});  // a tap within the frame
                    break;
                case 3:
                    in.fingerMove(0, {120.5f, 60});  // where it is already
                    // The same tilt the input started with, so it writes nothing, just like the
                    // move above to where the finger already is.
                    in.setAcceleration({0.5f, 0.0f, -0.75f});
                    in.setScreenSize(1920, 1080);
                    in.pressBack();
                    break;
                case 5:
                    in.fingerCancel(0);
                    focus(false);
                    in.setAcceleration({0, 0.25f, -1});
                    break;
                case 6:
                    focus(true);
                    // Finger 0 ended with the cancel in frame 5, so this lift belongs to no held
                    // finger and writes no line.
                    in.fingerUp(0, {0, 0});  // already canceled
                    break;
            }
        },
        start);
    EXPECT_EQ(r.text,
              "1 screen 1280 720\n"
              "1 tilt 0.5 0 -0.75\n"
              "1 down 0 100.25 50\n"
              "2 move 0 120.5 60\n"
              "2 down 1 900 300\n"
              "2 up 1 905 300\n"
              "3 screen 1920 1080\n"
              "3 back\n"
              "5 cancel 0\n"
              "5 focus lost\n"
              "5 tilt 0 0.25 -1\n"
              "6 focus gained\n");
    EXPECT_EQ(replay(r.text, 6), r.frames);
}

TEST(InputRecorder, ABusyRecordingReadsTheSameEveryFrameWhenReplayed) {
    // Seeded noise over every kind of feeding call, as fingers, a mouse and keys would give.
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        // Uses the remainder instead of a standard distribution, whose results may differ between
        // library implementations. The sequence of mt19937 is fixed by the standard, so a seed
        // gives the same numbers on each platform.
        auto pick = [&](int n) { return int(random() % std::uint32_t(n)); };
        // Gives 0 to about 2857 (19999 / 7). Most sevenths have no exact decimal or binary form,
        // which puts the writing and reading of floats to the test.
        auto coordinate = [&] { return float(pick(20000)) / 7.0f; };
        const Recording r =
            record(300, [&](Input& in, int, const std::function<void(bool)>& focus) {
                // Zero to four events a frame, so some frames get nothing at all.
                for (int events = pick(5); events > 0; --events) {
                    // With only three ids, events often meet a finger in an unusual state: a lift
                    // or move without a press, or a second press while it is held.
                    const int finger = pick(3);
                    switch (pick(12)) {
                        case 0:
                        case 1:
                            in.fingerDown(finger, {coordinate(), coordinate()});
                            break;
                        case 2:
                        case 3:
                        case 4:
                            in.fingerMove(finger, {coordinate(), coordinate()});
                            break;
                        case 5:
                        case 6:
                            in.fingerUp(finger, {coordinate(), coordinate()});
                            break;
                        case 7:
                            in.fingerCancel(finger);
                            break;
                        case 8:
                            // Dividing by 3000 keeps x and y within 1 g, as 2857 / 3000 is about
                            // 0.95.
                            in.setAcceleration({coordinate() / 3000, -coordinate() / 3000, -1});
                            break;
                        case 9:
                            // The added 1 keeps both sides from being 0, which the script parser
                            // refuses; the largest, 4000 by 3000, is well below its limit of
                            // 16384.
                            in.setScreenSize(1 + pick(4000), 1 + pick(3000));
                            break;
                        case 10:
                            in.pressBack();
                            break;
                        case 11:
                            // As the window does: its fingers are taken away before it tells.
                            const bool away = pick(2) == 0;
                            // Covers the whole range of pick(3), so no finger stays down when the
                            // focus loss is told.
                            if (away)
                                for (int f = 0; f < 3; ++f) in.fingerCancel(f);
                            // May repeat the state that already holds, such as gained while in
                            // focus; playback must then still end up with the same focus in each
                            // frame.
                            focus(!away);
                            break;
                    }
                }
            });
        EXPECT_EQ(replay(r.text, 300), r.frames) << "seed " << seed;
    }
}
