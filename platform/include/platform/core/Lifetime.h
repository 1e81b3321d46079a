#pragma once

#include <memory>

namespace platform {

// Base of everything a Ref can point at. The token dies with the object, so every Ref to it
// reads as empty from then on; a Ref never dangles.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() = default;

    std::weak_ptr<const void> lifetimeToken() const { return token_; }

private:
    std::shared_ptr<const char> token_ = std::make_shared<const char>('\0');
};

}  // namespace platform
