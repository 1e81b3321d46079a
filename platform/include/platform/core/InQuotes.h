#pragma once

#include <string>
#include <string_view>

namespace platform {

// A name in double quotes, for messages that name files, objects and fields. Built by appending
// (operator+ on a literal trips a false -Wrestrict in GCC 12's optimiser).
inline std::string inQuotes(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    out.append(text);
    out.push_back('"');
    return out;
}

}  // namespace platform
