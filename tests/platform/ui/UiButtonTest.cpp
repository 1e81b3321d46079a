/*
 * Presses a button with simulated fingers and counts how often the operation bound to it by name
 * runs. The fixture builds a scene holding a counting target and a canvas with one button, gives
 * it to the harness's engine and steps once, so each test starts with the scene live. Tests then
 * change the button's state, binding or surroundings, tap at fixed screen points and compare the
 * counter with what it should have reached.
 */
#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "support/PlatformHarness.h"

namespace {

using namespace platform;

// The button reaches this by two names: the one it is registered under in the fixture and the
// operation name given in describe(). A binding has to match both.
struct Counter : public Component {
    int presses = 0;
    void Count() { ++presses; }
    static void describe(ComponentTypeBuilder<Counter>& t) {
        t.operation("Count", &Counter::Count);
    }
};

// A 400 × 200 button in the middle of a 1920 × 1080 canvas on a 1280 × 720 screen: it covers
// screen pixels 506..773 across and 293..426 up.
class ButtonPress : public ::testing::Test {
protected:
    ButtonPress() {
        harness.engine().registry().add<Counter>("Counter");
        harness.setScreenSize(1280, 720);
        auto scene = std::make_unique<Scene>(harness.engine(), "Test");
        counter = &scene->createObject("Target").addComponent<Counter>();
        SceneObject& root = scene->createObject("Canvas");
        root.addComponent<Canvas>();
        SceneObject& b = root.createChild("Button");
        UiRect& rect = b.addComponent<UiRect>();
        rect.setSizeOffset({400, 200});
        button = &b.addComponent<UiButton>();
        button->bind(&counter->object(), "Counter", "Count");
        // Moving the pointer does not move the scene itself, so `counter` and `button`, taken
        // above, stay good. `scene` is null from here on.
        harness.engine().setScene(std::move(scene));
        harness.step(1);
    }

    // The step between down and up puts the two in different frames, so the button meets the start
    // of the touch before its end.
    void tap(Vec2 down, Vec2 up) {
        harness.touchDown(3, down);
        harness.step(1);
        harness.touchUp(3, up);
        harness.step(2);
    }

    support::PlatformHarness harness;
    Counter* counter = nullptr;
    UiButton* button = nullptr;
};

// The button's middle. The next point is still on it, about 3 pixels from the right edge (773) and
// 7 from the bottom (293); the last is 27 pixels past the right edge.
constexpr Vec2 inside{640, 360};
constexpr Vec2 alsoInside{770, 300};
constexpr Vec2 outside{800, 360};

TEST_F(ButtonPress, BeganAndEndedInsideCallsTheBoundOperation) {
    tap(inside, alsoInside);
    EXPECT_EQ(counter->presses, 1);
    tap(alsoInside, inside);
    EXPECT_EQ(counter->presses, 2);
    EXPECT_EQ(harness.warningCount(), 0) << harness.logText();
}

TEST_F(ButtonPress, NothingWhenTheFingerEndsOrBeginsOutside) {
    tap(inside, outside);
    tap(outside, inside);
    // A cancelled finger never ended on the button, so it does not press even though it stayed
    // inside.
    harness.touchDown(3, inside);
    harness.step(1);
    harness.touchCancel(3);
    harness.step(2);
    EXPECT_EQ(counter->presses, 0);
}

TEST_F(ButtonPress, NothingWhileDisabledOrNotInteractable) {
    button->setInteractable(false);
    tap(inside, inside);
    EXPECT_FALSE(button->press());
    button->setInteractable(true);
    button->setEnabled(false);
    tap(inside, inside);
    EXPECT_EQ(counter->presses, 0);

    // Switched off between the finger's start and end: the press is forgotten.
    button->setEnabled(true);
    harness.touchDown(3, inside);
    harness.step(1);
    // The button is on again before the finger lifts, so only the step spent switched off can have
    // dropped the press.
    button->setEnabled(false);
    harness.step(1);
    button->setEnabled(true);
    harness.touchUp(3, inside);
    harness.step(2);
    EXPECT_EQ(counter->presses, 0);
}

TEST_F(ButtonPress, ListenersFollowTheBindingAndABrokenBindingWarns) {
    int heard = 0;
    button->addListener(nullptr, [&] { ++heard; });
    EXPECT_TRUE(button->press());
    EXPECT_EQ(counter->presses, 1);
    EXPECT_EQ(heard, 1);

    button->bind(&counter->object(), "Counter", "Vanish");
    button->press();
    button->bind(&counter->object(), "NoSuchClass", "Count");
    button->press();
    button->bind(nullptr, "Counter", "Count");
    button->press();
    EXPECT_EQ(counter->presses, 1);
    // Listeners run even when the binding fails: one call from the good press and one from each of
    // the three broken ones, which also log one warning each.
    EXPECT_EQ(heard, 4);
    EXPECT_EQ(harness.warningCount(), 3) << harness.logText();
}

// What is drawn over a button takes its touches; a button is pressed through its own images and
// through what belongs to it (its label, its icon).
TEST_F(ButtonPress, ACoverTakesTheTouchesOfWhatIsBelowIt) {
    UiImage& face = button->object().addComponent<UiImage>();
    UiImage& icon = button->object().createChild("Icon").addComponent<UiImage>();
    // 100 units are about 67 pixels here, so the icon spans 607..673 across. `inside` hits it,
    // while x = 600 and `alsoInside` hit only the face.
    icon.object().addComponent<UiRect>().setSizeOffset({100, 100});
    SceneObject& cover = button->object().parent()->createChild("Cover");
    cover.addComponent<UiRect>().setAnchors({0, 0}, {0.5f, 1});  // the screen's left half
    UiImage& veil = cover.addComponent<UiImage>();
    cover.setActive(false);

    struct Case {
        const char* what;
        bool coverShown, veilBlocks, faceOn, faceBlocks;
        Vec2 at;
        int presses;
    };
    const Case cases[] = {
        {"on the button's icon", false, true, true, true, inside, 1},
        {"beside the icon, on the face", false, true, true, true, alsoInside, 1},
        {"its image switched off", false, true, false, true, alsoInside, 0},
        {"its own image letting touches through", false, true, true, false, alsoInside, 1},
        {"under the cover", true, true, true, true, {600, 360}, 0},
        {"the part the cover leaves free", true, true, true, true, alsoInside, 1},
        {"under a cover that lets touches through", true, false, true, true, {600, 360}, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        cover.setActive(k.coverShown);
        veil.setBlocksTouches(k.veilBlocks);
        face.setEnabled(k.faceOn);
        face.setBlocksTouches(k.faceBlocks);
        // Presses add up over the cases, so each is judged by its difference.
        const int before = counter->presses;
        tap(k.at, k.at);
        EXPECT_EQ(counter->presses - before, k.presses);
    }
}

}  // namespace
