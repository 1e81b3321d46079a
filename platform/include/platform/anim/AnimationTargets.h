#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/anim/ControllerSpec.h"
#include "platform/core/Ref.h"

namespace platform {

class Component;
class SceneObject;

// What an animator writes to: every track of every clip of its controller resolved to an
// object property or a component field below the animator's object, with the rest values
// taken when it was bound. Each frame the layers mix their clips into it, lowest layer first,
// and then it writes the result once.
//
// Only what the current states animate is written; a property no current state animates keeps
// whatever value it has (the game may set it). Targets destroyed later are skipped.
class AnimationTargets {
public:
    // Resolves the tracks against `root` and takes the rest pose of each object and the current
    // value of each field. False with one message naming the file, state, clip and track when a
    // path or component is not there.
    bool bind(SceneObject& root, const ControllerSpec& spec, std::string& error);
    bool isBound() const { return spec_ != nullptr; }

    // Forgets what the layers mixed last frame.
    void beginFrame();
    // Mixes a clip sampled at `clipTime` seconds over what lower layers gave, by `weight` (1:
    // replaces; between 0 and 1: blends numbers from the lower layers' value, or the rest value
    // where none animates it; flags and strings switch at any weight above 0).
    void mix(int clip, float clipTime, float weight);
    void write();

private:
    struct Channel {
        TrackTarget target = TrackTarget::Position;
        FieldKind kind = FieldKind::Float;
        Ref<SceneObject> object;
        Ref<Component> component;
        const FieldInfo* field = nullptr;
        // Offsets start at 0, factors at 1, fields and flags at their value when bound.
        std::array<float, 4> base{};
        std::string baseText;
        // The rest pose, for position, rotation and scale.
        std::array<float, 3> pose{};
        std::array<float, 4> value{};
        std::string text;
        unsigned touched = 0;  // one bit per channel of the value
    };

    int channelFor(SceneObject& object, const TrackSpec& track, Component* component);
    void writeChannel(Channel& channel);

    const ControllerSpec* spec_ = nullptr;
    std::vector<Channel> channels_;
    std::vector<std::vector<int>> trackChannels_;  // [clip][track] -> channel
};

}  // namespace platform
