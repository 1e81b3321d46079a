#pragma once

#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// A mistake in a controller file, with the place it sits ("state \"Idle\" of layer 0,
// transition 1"). Thrown only while a controller is read; ControllerReader turns it into its
// error message.
class AnimationDataError : public std::runtime_error {
public:
    AnimationDataError(std::string_view where, std::string_view what)
        : std::runtime_error(where.empty() ? std::string(what)
                                           : std::string(where) + ": " + std::string(what)) {}
};

// Reading single values of a controller file; each throws AnimationDataError naming `where`.
float readNumber(const nlohmann::json& value, std::string_view where);
bool readFlag(const nlohmann::json& value, std::string_view where);
// "0.6", "1": a number as a message shows it.
std::string shortNumber(float value);
// A value as the file has it, shortened for a message.
std::string preview(const nlohmann::json& value);

}  // namespace platform
