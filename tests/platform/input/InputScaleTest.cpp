#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"

// A million fingers on the screen at once: a fuzzed or hostile script, or a broken touch driver.
// Every event must cost the same however many fingers are held; CTest gives these tests a
// deadline that a walk over the held fingers per event cannot meet by far.
using namespace platform;

namespace {

constexpr int fingerCount = 1'000'000;

// Spread out and not in order, so no look-up can lean on ids being small or sorted.
int fingerId(int i) {
    return int((unsigned(i) * 2654435761u) & 0x7fffffffu);  // odd factor: one to one
}

InputScript::Event fingerEvent(std::int64_t frame, InputScript::Action action, int i) {
    InputScript::Event e;
    e.frame = frame;
    e.action = action;
    e.fingerId = fingerId(i);
    e.position = {float(i % 1920), float(frame)};
    return e;
}

// What the game read in a frame: how many touches of each phase, and the first touch out of
// press order (-1: none).
struct FrameCount {
    std::array<int, 5> byPhase{};
    int outOfOrder = -1;
    int operator[](TouchPhase phase) const { return byPhase[std::size_t(phase)]; }
};

FrameCount countFrame(const Input& input, const std::vector<int>& expectedOrder) {
    FrameCount count;
    const std::vector<Touch>& touches = input.touches();
    for (std::size_t t = 0; t < touches.size(); ++t) {
        ++count.byPhase[std::size_t(touches[t].phase)];
        if (count.outOfOrder < 0 &&
            (t >= expectedOrder.size() || touches[t].fingerId != expectedOrder[t]))
            count.outOfOrder = int(t);
    }
    return count;
}

TEST(InputScale, AMillionHeldFingersPlayOnePhaseEachAndLosingTheFocusCancelsThemInPressOrder) {
    InputScript script;
    for (int i = 0; i < fingerCount; ++i) script.add(fingerEvent(1, InputScript::Action::Down, i));
    for (int i = 0; i < fingerCount; ++i) {
        if (i % 2 == 0) script.add(fingerEvent(2, InputScript::Action::Move, i));
        if (i % 5 == 0) script.add(fingerEvent(2, InputScript::Action::Up, i));
    }
    for (int i = 0; i < fingerCount; i += 3)  // those lifted in frame 2 are gone: ignored
        script.add(fingerEvent(4, InputScript::Action::Move, i));
    InputScript::Event lost;
    lost.frame = 5;
    lost.action = InputScript::Action::Focus;
    lost.hasFocus = false;
    script.add(lost);

    std::vector<int> all, held;
    for (int i = 0; i < fingerCount; ++i) {
        all.push_back(fingerId(i));
        if (i % 5 != 0) held.push_back(fingerId(i));
    }

    Input input;
    script.feed(input, 1);
    input.beginFrame();
    FrameCount first = countFrame(input, all);
    EXPECT_EQ(first[TouchPhase::Began], fingerCount);
    EXPECT_EQ(first.outOfOrder, -1);
    EXPECT_TRUE(input.isFingerDown(fingerId(0)));
    EXPECT_TRUE(input.isFingerDown(fingerId(fingerCount - 1)));

    script.feed(input, 2);
    input.beginFrame();
    FrameCount second = countFrame(input, all);
    EXPECT_EQ(second[TouchPhase::Ended], fingerCount / 5);
    EXPECT_EQ(second[TouchPhase::Moved],
              fingerCount / 2 - fingerCount / 10);  // even and not lifted
    EXPECT_EQ(second[TouchPhase::Stationary],
              fingerCount - second[TouchPhase::Ended] - second[TouchPhase::Moved]);
    EXPECT_EQ(second.outOfOrder, -1);

    script.feed(input, 3);
    input.beginFrame();
    EXPECT_EQ(countFrame(input, held)[TouchPhase::Stationary], int(held.size()));
    EXPECT_FALSE(input.isFingerDown(fingerId(0)));  // lifted in frame 2, gone by frame 3

    script.feed(input, 4);
    input.beginFrame();
    FrameCount fourth = countFrame(input, held);
    EXPECT_EQ(fourth[TouchPhase::Moved], (fingerCount + 2) / 3 - (fingerCount + 14) / 15);
    EXPECT_EQ(fourth.outOfOrder, -1);

    InputRecorder recorder(input);
    input.setRecorder(&recorder);
    script.feed(input, 5);
    input.setRecorder(nullptr);
    input.beginFrame();
    FrameCount fifth = countFrame(input, held);
    EXPECT_EQ(fifth[TouchPhase::Canceled], int(held.size()));
    EXPECT_EQ(fifth.outOfOrder, -1);

    std::vector<int> cancelOrder;
    const InputScript recorded = recorder.script(5);
    for (const InputScript::Event& e : recorded.events())
        if (e.action == InputScript::Action::Cancel) cancelOrder.push_back(e.fingerId);
    EXPECT_TRUE(cancelOrder == held) << "the cancels do not follow the presses";

    input.beginFrame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.isFingerDown(fingerId(1)));
    EXPECT_TRUE(script.finished());
}

TEST(InputScale, AnOverlayTakesAMillionFingersAtOnce) {
    Input input;
    for (int i = 0; i < fingerCount; ++i) input.fingerDown(fingerId(i), {1.0f, 1.0f});
    input.beginFrame();
    input.takeAllFingers();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_EQ(input.screenTouches().size(), std::size_t(fingerCount));

    for (int i = 0; i < fingerCount; ++i) input.fingerUp(fingerId(i), {2.0f, 2.0f});
    input.beginFrame();
    EXPECT_EQ(input.touchCount(), 0);  // taken fingers stay out of the game to their end
    ASSERT_EQ(input.screenTouches().size(), std::size_t(fingerCount));
    EXPECT_EQ(input.screenTouches().back().phase, TouchPhase::Ended);

    input.beginFrame();
    EXPECT_TRUE(input.screenTouches().empty());
    EXPECT_FALSE(input.isFingerDown(fingerId(fingerCount / 2)));
}

}  // namespace
