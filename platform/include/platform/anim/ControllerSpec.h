#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/FieldInfo.h"

namespace platform {

class ComponentType;

// The checked contents of one animation controller file (Assets/Animations/<name>.json; the
// format is in docs/animation.md). Names are resolved to indices when the file is read, and
// type and field pointers point into the engine's component registry, so a spec is only used
// with the engine that read it. Specs are immutable and shared by every animator that names
// the controller.

enum class ParameterType { Float, Bool, Trigger };

struct ParameterSpec {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultFloat = 0.0f;
    bool defaultBool = false;
};

enum class ConditionTest { Greater, Less, IsTrue, IsFalse, TriggerSet };

struct ConditionSpec {
    int parameter = 0;
    ConditionTest test = ConditionTest::TriggerSet;
    float threshold = 0.0f;
};

struct TransitionSpec {
    int target = 0;  // state index in the same layer
    std::vector<ConditionSpec> conditions;
    // Normalised time of the source state at which the transition may fire.
    std::optional<float> exitTime;
    // Read and kept for the data's sake; the switch itself is immediate.
    float duration = 0.0f;
    // Normalised time the target state starts at.
    float offset = 0.0f;
};

struct StateSpec {
    std::string name;
    int clip = 0;
    float speed = 1.0f;
    int speedParameter = -1;  // a float parameter multiplying the speed, -1 for none
    bool loop = false;
    std::vector<TransitionSpec> transitions;
};

struct LayerSpec {
    std::string name;
    float weight = 1.0f;
    int defaultState = 0;
    std::vector<StateSpec> states;

    int findState(std::string_view name) const;
};

// What a track writes. Position and rotation are offsets from the rest pose, scale a factor
// of it; Field writes a registered field of a component, Enabled a component's enabled flag
// and Active an object's own active flag.
enum class TrackTarget { Position, Rotation, Scale, Active, Field, Enabled };

// One keyframe. Numbers, bools (0 or 1), vectors and colours use `value` from index 0; strings
// use `text`.
struct Keyframe {
    float time = 0.0f;
    std::array<float, 4> value{};
    std::string text;
};

struct TrackSpec {
    std::string label;  // "Sprite.color.a on \"Lamp\"", for messages
    std::string path;   // a child path below the animator's object; empty for the object itself
    TrackTarget target = TrackTarget::Position;
    const ComponentType* component = nullptr;  // Field and Enabled
    const FieldInfo* field = nullptr;          // Field
    // The target's own kind (Vec3 for position and scale, Float for rotation, Bool for the
    // flags) and which of its channels the keys write: `channelCount` values from `firstChannel`
    // (x y z, or r g b a).
    FieldKind kind = FieldKind::Float;
    int firstChannel = 0;
    int channelCount = 1;
    bool stepped = false;
    std::vector<Keyframe> keys;

    // The value at a clip time (seconds): linear between keys unless stepped, the first or last
    // key outside them. Strings are always stepped.
    std::array<float, 4> sample(float time) const;
    const std::string& sampleText(float time) const;
};

struct EventSpec {
    float time = 0.0f;  // seconds into the clip
    std::string operation;
};

struct ClipSpec {
    std::string name;
    float length = 1.0f;  // seconds, > 0
    std::vector<TrackSpec> tracks;
    std::vector<EventSpec> events;  // ordered by time
};

struct ControllerSpec {
    std::string label;  // "Assets/Animations/Balloon.json", for messages
    std::vector<ParameterSpec> parameters;
    std::vector<ClipSpec> clips;
    std::vector<LayerSpec> layers;

    int findParameter(std::string_view name) const;
};

}  // namespace platform
