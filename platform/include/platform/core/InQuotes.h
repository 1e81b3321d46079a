#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// How a message shows a piece of its input (a name, a key, a word of a script), whatever that
// input holds: control characters and bytes that are not UTF-8 are escaped ("\n", "\x1b"), so
// the message stays one line that no terminal obeys, and the text is cut after about `longest`
// characters, on a character's boundary, with "..." where it was cut, so a megabyte name makes
// no megabyte message. Costs no more than the characters shown.
std::string shownInput(std::string_view text, std::size_t longest = 60);

// The same in double quotes: every message that quotes its input quotes it through here.
std::string inQuotes(std::string_view text, std::size_t longest = 60);

}  // namespace platform
