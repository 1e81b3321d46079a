/*
 * Holds callbacks with a due time and runs those that have come due on the thread that calls
 * deliver. The mutex guards the list and the order counter, not the callbacks.
 */
#include "platform/services/CompletionQueue.h"

#include <algorithm>

namespace platform {

void CompletionQueue::post(double due, std::function<void()> item) {
    std::lock_guard lock(mutex_);
    items_.push_back({due, nextOrder_++, std::move(item)});
}

int CompletionQueue::deliver(double now) {
    std::vector<Item> due;
    {
        std::lock_guard lock(mutex_);
        // With now = 5 and due times 3, 9, 5, the items for 3 and 5 are taken and 9 stays.
        auto later = std::stable_partition(items_.begin(), items_.end(),
                                           [now](const Item& item) { return item.due <= now; });
        due.assign(std::make_move_iterator(items_.begin()), std::make_move_iterator(later));
        items_.erase(items_.begin(), later);
    }
    std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
        // Equal due times fall back to posting order, since std::sort alone promises none.
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // Run outside the lock: an item may post the next step of its sequence.
    for (Item& item : due) item.run();
    return static_cast<int>(due.size());
}

std::size_t CompletionQueue::pending() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

void CompletionQueue::clear() {
    std::lock_guard lock(mutex_);
    items_.clear();
}

}  // namespace platform
