#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/ListenerList.h"

namespace {

using platform::Lifetime;
using platform::ListenerList;

TEST(ListenerList, CallsInOrderAndSkipsListenersWhoseOwnerIsGone) {
    ListenerList<int> list;
    std::vector<std::string> heard;
    Lifetime kept;
    auto dying = std::make_unique<Lifetime>();
    list.add(&kept, [&](int n) { heard.push_back("kept " + std::to_string(n)); });
    list.add(dying.get(), [&](int n) { heard.push_back("dying " + std::to_string(n)); });
    // A null owner has no lifetime that could end, so this listener is still heard in the second
    // call.
    list.add(nullptr, [&](int n) { heard.push_back("unowned " + std::to_string(n)); });
    list.call(1);
    dying.reset();
    list.call(2);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"kept 1", "dying 1", "unowned 1", "kept 2", "unowned 2"}));
}

TEST(ListenerList, RemovedDuringACallIsNotCalledAndTheRestStillAre) {
    ListenerList<> list;
    std::vector<std::string> heard;
    Lifetime first, second, third;
    list.add(&first, [&] {
        heard.push_back("first");
        // The callback removes itself and a later listener while the list is being walked.
        // `second` must stay silent in this very call, and `third` must not be skipped because
        // entries before it went away.
        list.remove(&first);
        list.remove(&second);
    });
    list.add(&second, [&] { heard.push_back("second"); });
    list.add(&third, [&] { heard.push_back("third"); });
    list.call();
    list.call();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "third", "third"}));
}

TEST(ListenerList, AddedDuringACallIsCalledInTheSameCall) {
    ListenerList<> list;
    int late = 0;
    Lifetime owner;
    list.add(&owner, [&] {
        if (late == 0) list.add(&owner, [&] { ++late; });
    });
    list.call();
    EXPECT_EQ(late, 1);
}

// A callback that keeps its own count (a mutable lambda) sees every call, also while the list
// grows under it.
TEST(ListenerList, ACallbacksOwnStateLastsAcrossCalls) {
    ListenerList<> list;
    std::vector<int> counts;
    // Adding from inside the callback can make the list grow while the callback runs. If each call
    // ran a fresh copy of the lambda, the counts would read 1, 1, 1.
    list.add(nullptr, [&, calls = 0]() mutable {
        counts.push_back(++calls);
        list.add(nullptr, [] {});
    });
    list.call();
    list.call();
    list.call();
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
}

// A list that is seldom called (a failed scene load) hears a new listener with every scene:
// the ones whose owner is gone must not pile up until a call that may never come.
TEST(ListenerList, AnAddDropsTheListenersWhoseOwnerIsGone) {
    ListenerList<> list;
    auto held = std::make_shared<int>(0);
    for (int scene = 0; scene < 3; ++scene) {
        auto owner = std::make_unique<Lifetime>();
        list.add(owner.get(), [held] {});
    }
    EXPECT_EQ(held.use_count(), 2) << "the last owner's listener is dropped by the next add";
    Lifetime next;
    list.add(&next, [] {});
    EXPECT_EQ(held.use_count(), 1);
}

TEST(ListenerList, EmptyOnceEveryOwnerIsGoneOrRemoved) {
    ListenerList<> list;
    EXPECT_TRUE(list.empty());
    Lifetime kept;
    auto dying = std::make_unique<Lifetime>();
    list.add(&kept, [] {});
    list.add(dying.get(), [] {});
    EXPECT_FALSE(list.empty());
    list.remove(&kept);
    EXPECT_FALSE(list.empty());
    dying.reset();
    EXPECT_TRUE(list.empty());
}

}  // namespace
