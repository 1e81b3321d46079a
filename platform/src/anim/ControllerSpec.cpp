/*
 * Looks up states and parameters by name and evaluates an animation track at a given time. Both
 * sampling methods find their place through nextKey(), a binary search, so the keys must be in
 * time order and there must be at least one. Before the first key and after the last, the value of
 * that key holds.
 */
#include "platform/anim/ControllerSpec.h"

#include <algorithm>

namespace platform {

namespace {

// The first key later than `time`; keys share a time only to make a jump.
std::size_t nextKey(const std::vector<Keyframe>& keys, float time) {
    auto later = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    return static_cast<std::size_t>(later - keys.begin());
}

}  // namespace

int LayerSpec::findState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int ControllerSpec::findParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

std::array<float, 4> TrackSpec::sample(float time) const {
    std::size_t next = nextKey(keys, time);
    if (next == 0) return keys.front().value;
    if (next == keys.size() || stepped) return keys[next - 1].value;
    const Keyframe& a = keys[next - 1];
    const Keyframe& b = keys[next];
    // Here a.time <= time < b.time, so the divisor is above zero even where keys share a time.
    // With 0 at 0 s and 10 at 2 s, time 0.5 gives f = 0.25 and the value 2.5.
    float f = (time - a.time) / (b.time - a.time);
    std::array<float, 4> v{};
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = a.value[i] + (b.value[i] - a.value[i]) * f;
    return v;
}

const std::string& TrackSpec::sampleText(float time) const {
    std::size_t next = nextKey(keys, time);
    return keys[next == 0 ? 0 : next - 1].text;
}

}  // namespace platform
