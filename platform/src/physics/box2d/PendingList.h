#pragma once

#include <algorithm>
#include <vector>

namespace platform {

// Colliders or joints waiting for the world's next attach pass, each once, in the order they
// were marked. Each keeps its own mark (`pending`), so asking whether one waits costs nothing.
template <class T>
class PendingList {
public:
    void mark(T& item, bool& pending) {
        if (pending) return;
        pending = true;
        items_.push_back(&item);
    }

    void unmark(T& item, bool& pending) {
        if (!pending) return;
        pending = false;
        std::erase(items_, &item);
    }

    // Offers each item still marked to `attach` with its mark taken off; one that `attach`
    // declines (returns false) is marked again and waits for the next pass, behind any marked
    // during this one.
    template <class MarkOf, class Attach>
    void attachEach(MarkOf markOf, Attach attach) {
        if (items_.empty()) return;
        std::vector<T*> waiting;
        waiting.swap(items_);
        for (T* item : waiting) {
            bool& pending = markOf(*item);
            if (!pending) continue;
            pending = false;
            if (!attach(*item)) {
                pending = true;
                items_.push_back(item);
            }
        }
    }

    // Empties the list, taking the marks off; the items in the order they were marked.
    template <class MarkOf>
    std::vector<T*> takeAll(MarkOf markOf) {
        std::vector<T*> taken;
        taken.swap(items_);
        for (T* item : taken) markOf(*item) = false;
        return taken;
    }

private:
    std::vector<T*> items_;
};

}  // namespace platform
