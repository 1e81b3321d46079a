#include "platform/anim/LayerPlayer.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// An event fires at most this often in one frame, so a huge frame time cannot flood the game.
constexpr int mostCrossingsPerFrame = 16;

// Which of the points p + k·period (every integer k; only k = 0 without a period) lie in the
// stretch travelled from a to b, as a range of k (empty when last < first). The end reached
// counts, the start only when `withStart`, so consecutive stretches meet each point once.
struct Crossed {
    double first = 1.0;
    double last = 0.0;
};

Crossed crossings(double p, double period, double a, double b, bool withStart) {
    double lo = std::min(a, b), hi = std::max(a, b);
    bool forward = b >= a;
    // The start is at lo going forward and at hi going back.
    bool withLo = forward ? withStart : true;
    bool withHi = forward ? true : withStart;
    if (period <= 0.0) {
        bool in = (p > lo || (withLo && p == lo)) && (p < hi || (withHi && p == hi));
        return in ? Crossed{0.0, 0.0} : Crossed{};
    }
    return {withLo ? std::ceil((lo - p) / period) : std::floor((lo - p) / period) + 1.0,
            withHi ? std::floor((hi - p) / period) : std::ceil((hi - p) / period) - 1.0};
}

}  // namespace

LayerPlayer::LayerPlayer(const ControllerSpec& spec, int layer)
    : spec_(&spec), layer_(&spec.layers[layer]), state_(layer_->defaultState) {}

float LayerPlayer::clipTime() const {
    double length = this->length();
    if (!state().loop) return static_cast<float>(time_);
    double t = std::fmod(time_, length);
    if (t < 0.0) t += length;
    return static_cast<float>(t);
}

void LayerPlayer::play(int state, float normalizedTime) {
    state_ = state;
    if (!this->state().loop) normalizedTime = std::clamp(normalizedTime, 0.0f, 1.0f);
    time_ = static_cast<double>(normalizedTime) * length();
    fresh_ = true;
}

void LayerPlayer::advance(float seconds, std::vector<float>& parameters,
                          std::vector<const EventSpec*>& events) {
    const StateSpec& current = state();
    double rate = current.speed;
    if (current.speedParameter >= 0) rate *= parameters[current.speedParameter];
    double before = time_;
    time_ += seconds * rate;
    if (!current.loop) time_ = std::clamp(time_, 0.0, static_cast<double>(length()));
    collectEvents(before, time_, events);

    for (const TransitionSpec& transition : current.transitions) {
        if (transition.exitTime && !exitTimeReached(transition, before)) continue;
        if (!conditionsHold(transition, parameters)) continue;
        for (const ConditionSpec& c : transition.conditions)
            if (c.test == ConditionTest::TriggerSet) parameters[c.parameter] = 0.0f;
        play(transition.target, transition.offset);
        // The new state's first moment belongs to this frame, like its first pose.
        collectEvents(time_, time_, events);
        fresh_ = false;
        return;
    }
    fresh_ = false;
}

bool LayerPlayer::exitTimeReached(const TransitionSpec& transition, double before) const {
    double length = this->length();
    if (!state().loop) return time_ >= std::min(*transition.exitTime, 1.0f) * length;
    // A looping state passes its exit time once per loop: at e, e + 1, e + 2, ... but never
    // below e.
    double point = *transition.exitTime * length;
    double lo = std::min(before, time_), hi = std::max(before, time_);
    if (hi < point) return false;
    if (lo < point) return point < hi || time_ >= before || fresh_;
    Crossed k = crossings(point, length, before, time_, fresh_);
    return k.last >= k.first;
}

bool LayerPlayer::conditionsHold(const TransitionSpec& transition,
                                 const std::vector<float>& parameters) const {
    for (const ConditionSpec& c : transition.conditions) {
        float value = parameters[c.parameter];
        switch (c.test) {
            case ConditionTest::Greater:
                if (!(value > c.threshold)) return false;
                break;
            case ConditionTest::Less:
                if (!(value < c.threshold)) return false;
                break;
            case ConditionTest::IsTrue:
            case ConditionTest::TriggerSet:
                if (value == 0.0f) return false;
                break;
            case ConditionTest::IsFalse:
                if (value != 0.0f) return false;
                break;
        }
    }
    return true;
}

void LayerPlayer::collectEvents(double from, double to,
                                std::vector<const EventSpec*>& events) const {
    const ClipSpec& clip = this->clip();
    if (clip.events.empty() || (from == to && !fresh_)) return;
    double period = state().loop ? clip.length : 0.0;
    // A frame that spans a loop's end keeps the events in the order they were passed.
    std::vector<std::pair<double, const EventSpec*>> crossed;
    for (const EventSpec& e : clip.events) {
        Crossed k = crossings(e.time, period, from, to, fresh_);
        double last = std::min(k.last, k.first + mostCrossingsPerFrame - 1);
        for (double i = k.first; i <= last; i += 1.0)
            crossed.push_back({std::fabs(e.time + i * period - from), &e});
    }
    std::stable_sort(crossed.begin(), crossed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : crossed) events.push_back(entry.second);
}

}  // namespace platform
