#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Lifetime.h"

namespace platform {

// Callbacks that live as long as their owner (a component, or anything else with a Lifetime;
// null: as long as the list). A listener whose owner is gone is skipped, and dropped at the
// next call or add; a callback may subscribe another while the list
// is being called, or remove listeners (its own too): a removed one is not called again. Each
// callback is the one object added, so state it keeps (a mutable lambda's) lasts across calls.
template <class... Args>
class ListenerList {
public:
    void add(const Lifetime* owner, std::function<void(Args...)> callback) {
        // Pruned here too: a list that is seldom called (a failed scene load, a language change)
        // would otherwise keep one dead listener for every scene its owners came with.
        if (calling_ == 0) prune();
        listeners_.push_back({owner ? owner->lifetimeToken() : std::weak_ptr<const void>{}, owner,
                              std::make_shared<std::function<void(Args...)>>(std::move(callback))});
    }

    // Drops every listener the owner added.
    void remove(const Lifetime* owner) {
        if (!owner) return;
        for (Listener& l : listeners_)
            if (l.ownerAddress == owner) l.removed = true;
        if (calling_ == 0) prune();
    }

    // Whether a call would reach anyone.
    bool empty() const {
        for (const Listener& l : listeners_)
            if (!l.gone()) return false;
        return true;
    }

    void call(Args... args) {
        if (calling_ == 0) prune();
        ++calling_;
        for (std::size_t i = 0; i < listeners_.size(); ++i) {
            if (listeners_[i].gone()) continue;
            // Held apart from the list, which may grow (and move its elements) while it runs.
            std::shared_ptr<std::function<void(Args...)>> callback = listeners_[i].callback;
            (*callback)(args...);
        }
        --calling_;
    }

private:
    struct Listener {
        std::weak_ptr<const void> owner;
        const Lifetime* ownerAddress;
        std::shared_ptr<std::function<void(Args...)>> callback;
        bool removed = false;
        bool gone() const { return removed || (ownerAddress && owner.expired()); }
    };

    void prune() {
        std::erase_if(listeners_, [](const Listener& l) { return l.gone(); });
    }

    std::vector<Listener> listeners_;
    int calling_ = 0;
};

}  // namespace platform
