#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// The length in bytes of the well-formed UTF-8 character at the start of `text` (not empty); 0
// when it is not one: a stray byte, a cut or overlong sequence, a surrogate, past U+10FFFF.
std::size_t utf8CharacterLength(std::string_view text);

// The offset of the first byte that breaks UTF-8 in `text`, or npos when it is all well formed.
std::size_t firstInvalidUtf8(std::string_view text);

}  // namespace platform
