#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Lifetime.h"

namespace platform {

// Callbacks that live as long as their owner (a component, or anything else with a Lifetime;
// null: as long as the list). A listener
// whose owner is gone is skipped and dropped; a callback may subscribe another while the list
// is being called.
template <class... Args>
class ListenerList {
public:
    void add(const Lifetime* owner, std::function<void(Args...)> callback) {
        listeners_.push_back({owner ? owner->lifetimeToken() : std::weak_ptr<const void>{},
                              owner != nullptr, std::move(callback)});
    }

    void call(Args... args) {
        std::erase_if(listeners_, [](const Listener& l) { return l.ownerGone(); });
        for (std::size_t i = 0; i < listeners_.size(); ++i) {
            if (listeners_[i].ownerGone()) continue;
            auto callback = listeners_[i].callback;  // the list may grow while it runs
            callback(args...);
        }
    }

private:
    struct Listener {
        std::weak_ptr<const void> owner;
        bool hasOwner;
        std::function<void(Args...)> callback;
        bool ownerGone() const { return hasOwner && owner.expired(); }
    };
    std::vector<Listener> listeners_;
};

}  // namespace platform
