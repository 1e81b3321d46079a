#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace platform {

// What one JSON file of the game's data may hold. The shipped scenes nest about 12 levels deep
// and are smaller than 32 KiB; the limits stop a hostile or broken file long before the reader's
// stack or memory would.
struct JsonLimits {
    std::size_t maxBytes = std::size_t(8) << 20;
    int maxDepth = 128;  // arrays and objects open at once
};

// Parses JSON text for the game's readers, every one of which goes through here. On a mistake:
// false, with a short message in `error` that leaves the file to the caller:
//     "malformed JSON: parse error at line 1, column 9: syntax error ..."
//     "nested more than 128 levels deep (at objects[0].children[0]...)"
//     "larger than 8 MiB (9437184 bytes)"
//     "field \"objects[0].position[0]\": number 1e400 is outside the range a number can hold"
// The library's own exceptions never leave this function.
bool parseJson(std::string_view text, const JsonLimits& limits, nlohmann::json& out,
               std::string& error);

// A value as the file has it, cut to about `longest` characters, for a message. Costs no more
// than the characters shown, however large or deep the value.
std::string previewJson(const nlohmann::json& value, std::size_t longest = 40);

}  // namespace platform
