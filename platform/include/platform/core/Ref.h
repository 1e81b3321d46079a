#pragma once

#include <memory>
#include <utility>

#include "platform/core/Lifetime.h"

namespace platform {

// The untyped part of a Ref, so the scene loader can fill references of any type.
class RefBase {
public:
    bool expired() const { return target_ == nullptr || token_.expired(); }

protected:
    RefBase() = default;
    void reset(void* target, const Lifetime* owner) {
        target_ = target;
        token_ = owner ? owner->lifetimeToken() : std::weak_ptr<const void>{};
    }
    void* raw() const { return expired() ? nullptr : target_; }

private:
    void* target_ = nullptr;
    std::weak_ptr<const void> token_;
};

// A reference to a scene object or component that reads as null once its target is destroyed.
// Single game thread only; get() is a pointer compare plus a weak-count check.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target, target); }

    Ref& operator=(T* target) {
        reset(target, target);
        return *this;
    }

    T* get() const { return static_cast<T*>(raw()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
};

// A callback for an answer that may come after `self` is gone (a service's completion): it calls
// f(*self, args...) while `self` lives and does nothing after.
template <class T, class F>
auto whileAlive(T* self, F f) {
    return [ref = Ref<T>(self), f](auto&&... args) {
        if (T* alive = ref.get()) f(*alive, std::forward<decltype(args)>(args)...);
    };
}

}  // namespace platform
