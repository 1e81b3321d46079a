#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/InQuotes.h"

namespace platform {

// Where in a scene file a mistake sits. Empty parts are left out of the message.
struct FilePlace {
    std::string_view file;
    std::string_view object;     // the object's path in the file's own notation
    std::string_view component;  // the component's registered type name
    std::string field;           // a field or key, "speeds[2]" for a list element
};

// The single message a failed load reports, e.g.
//     Assets/Scenes/Stage_1.json: object "Character/MainBody", component "PlayerControl",
//     field "maxSpeed": expected a number, got "fast"
// Thrown inside the loader only; SceneLoader turns it into its error string.
class SceneFileError : public std::runtime_error {
public:
    SceneFileError(const FilePlace& place, std::string_view what)
        : std::runtime_error(format(place, what)) {}
    explicit SceneFileError(const std::string& message) : std::runtime_error(message) {}

    static std::string format(const FilePlace& place, std::string_view what) {
        std::string where;
        auto add = [&](std::string_view label, std::string_view name) {
            if (name.empty()) return;
            if (!where.empty()) where += ", ";
            where += label;
            where += ' ';
            where += inQuotes(name);
        };
        add("object", place.object);
        add("component", place.component);
        add("field", place.field);
        std::string message(place.file);
        if (!where.empty()) message += (message.empty() ? "" : ": ") + where;
        if (!message.empty()) message += ": ";
        message += what;
        return message;
    }
};

}  // namespace platform
