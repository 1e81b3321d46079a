#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/anim/ControllerSpec.h"

namespace platform {

class ComponentRegistry;

// Reads one track of a clip: what it animates (an object property or a registered component
// field, by name) and its keyframes, checked against the registry. Throws AnimationDataError.
class TrackReader {
public:
    explicit TrackReader(const ComponentRegistry& registry) : registry_(registry) {}

    // `where` names the clip and the track's place in it; `clipLength` bounds the key times.
    TrackSpec read(const nlohmann::json& track, float clipLength, const std::string& where) const;

private:
    void readTarget(const nlohmann::json& track, TrackSpec& spec, const std::string& where) const;
    void readKeys(const nlohmann::json& keys, float clipLength, TrackSpec& spec,
                  const std::string& where) const;
    int readValue(const nlohmann::json& value, const TrackSpec& spec, Keyframe& key,
                  const std::string& where) const;

    const ComponentRegistry& registry_;
};

}  // namespace platform
