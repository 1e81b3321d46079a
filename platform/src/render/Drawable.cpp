#include "platform/render/Drawable.h"

namespace platform {

namespace {

// Only ever counts up; the order it gives is all that matters, never the value.
std::uint64_t nextCreationIndex = 0;

}  // namespace

Drawable::Drawable() : creationIndex_(nextCreationIndex++) {}

}  // namespace platform
