#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {

// Callbacks that live as long as their owner component (null: as long as the list). A listener
// whose owner is gone is skipped and dropped; a callback may subscribe another while the list
// is being called.
template <class... Args>
class ListenerList {
public:
    void add(const Component* owner, std::function<void(Args...)> callback) {
        listeners_.push_back(
            {Ref<Component>(const_cast<Component*>(owner)), owner != nullptr, std::move(callback)});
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
        Ref<Component> owner;
        bool hasOwner;
        std::function<void(Args...)> callback;
        bool ownerGone() const { return hasOwner && !owner; }
    };
    std::vector<Listener> listeners_;
};

}  // namespace platform
