/*
 * Checks that a text's change event is raised at most once a frame and that the mirrors listening
 * to it copy the new text into their targets. SetUp loads one source reading "12", two mirrors
 * with targets and a third without, then adds its own listener, which records what is raised. The
 * tests change the source, step a frame and compare the targets with that record.
 */
#include <gtest/gtest.h>

#include "platform/ui/UiText.h"
#include "realTimeStarChange.h"
#include "starCountSource.h"
#include "support/Harness.h"

namespace {

constexpr const char* mirrorScene = R"({"objects": [
  {"name": "Source", "components": [{"type": "UiText", "text": "12"},
     {"type": "starCountSource", "sourceText": "Source"}]},
  {"name": "TargetA", "components": [{"type": "UiText", "text": "a"}]},
  {"name": "TargetB", "components": [{"type": "UiText", "text": "b"}]},
  {"name": "MirrorA", "components": [{"type": "realTimeStarChange",
     "sourceTextWithEvent": "Source", "targetText": "TargetA"}]},
  {"name": "MirrorB", "components": [{"type": "realTimeStarChange",
     "sourceTextWithEvent": "Source", "targetText": "TargetB"}]},
  {"name": "Blind", "components": [{"type": "realTimeStarChange", "sourceTextWithEvent": "Source"}]}
]})";

struct StarMirror : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(h.loadSceneText(mirrorScene)) << h.lastError();
        // This frame passes before the listener is added, so whatever the scene's start may raise
        // does not end up in raised.
        h.step();
        source = h.component<platform::UiText>("Source");
        events = &h.component<starCountSource>("Source")->OnTextChanged;
        events->add(&listener, [this](const std::string& t) { raised.push_back(t); });
    }
    std::string target(const char* name) const {
        return h.component<platform::UiText>(name)->text();
    }

    support::Harness h;
    // Acts as the key of the subscription: add and remove both take its address, so it has to stay
    // in place while subscribed.
    platform::Lifetime listener;
    platform::UiText* source = nullptr;
    starCountSource::TextChangedEvent* events = nullptr;
    std::vector<std::string> raised;
};

TEST_F(StarMirror, EveryMirrorFollowsEachChangeInTheSameFrame) {
    source->setText("13");
    h.step();
    EXPECT_EQ(target("TargetA"), "13");
    EXPECT_EQ(target("TargetB"), "13");
    EXPECT_EQ(raised, std::vector<std::string>{"13"});
}

TEST_F(StarMirror, UnchangedTextRaisesNothing) {
    // The source already reads "12". The target still reading "a" at the end also shows that a
    // mirror does not copy the source's text when it starts.
    source->setText("12");
    h.step();
    source->setText("99");
    source->setText("12");  // changed and back within one frame
    h.step();
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(target("TargetA"), "a");
}

TEST_F(StarMirror, DestroyedMirrorNoLongerReceives) {
    h.scene()->destroy(*h.find("MirrorA"));
    h.step();
    source->setText("20");
    h.step();
    EXPECT_EQ(target("TargetA"), "a");
    EXPECT_EQ(target("TargetB"), "20");
}

TEST_F(StarMirror, MirrorWithoutATargetNeverSubscribes) {
    // The fixture's own listener and both working mirrors have to go first; whatever is then left
    // in the event could only come from Blind.
    events->remove(&listener);
    h.scene()->destroy(*h.find("MirrorA"));
    h.scene()->destroy(*h.find("MirrorB"));
    h.step();
    EXPECT_TRUE(events->empty());
}

TEST_F(StarMirror, HandlerMayUnsubscribeWhileTheEventIsRaised) {
    int late = 0;
    platform::Lifetime lateListener;
    events->add(&lateListener, [&](const std::string&) {
        ++late;
        events->remove(&lateListener);
    });
    // The first change reaches both listeners, the second only the fixture's, which gives late 1
    // and two recorded texts.
    source->setText("1");
    h.step();
    source->setText("2");
    h.step();
    EXPECT_EQ(late, 1);
    EXPECT_EQ(raised.size(), 2u);
}

}  // namespace
