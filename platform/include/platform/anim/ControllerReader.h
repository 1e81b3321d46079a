#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/ControllerSpec.h"

namespace platform {

class ComponentRegistry;

// Reads the JSON text of an animation controller (format in docs/animation.md) and checks it
// completely: the structure, every name it refers to (states, clips, parameters) and every
// component type and field its tracks animate, against the registry. Child paths can only be
// checked against an object; the animator does that when it starts.
//
// The registry must hold every component class before a controller is read, and must outlive
// the specs it reads.
class ControllerReader {
public:
    explicit ControllerReader(const ComponentRegistry& registry) : registry_(registry) {}

    // The spec, or null with one message in `error` that names `label` (the file), the state
    // or clip, and the track, field or key at fault, e.g.
    //     Assets/Animations/Balloon.json: state "Ballon_Boom", clip "Boom", track 1
    //     (Sprite.colour): Sprite has no field "colour"
    std::shared_ptr<const ControllerSpec> read(std::string_view text, std::string label,
                                               std::string& error) const;

private:
    const ComponentRegistry& registry_;
};

}  // namespace platform
