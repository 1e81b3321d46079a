#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class UiText;
}

// Watches a text widget and raises OnTextChanged with the new text on the frame it notices a
// change, so other widgets can mirror it (the star total).
class starCountSource : public platform::Component {
public:
    using Handler = std::function<void(const std::string&)>;

    // Handlers keyed by their owner. Subscribing and unsubscribing replace the list as a whole,
    // so a raise in progress always walks a complete list, even when a handler changes it.
    class TextChangedEvent {
    public:
        void subscribe(const void* owner, Handler handler);
        void unsubscribe(const void* owner);
        bool hasSubscribers() const { return handlers_ && !handlers_->empty(); }
        void raise(const std::string& text) const;

    private:
        struct Entry {
            const void* owner;
            Handler handler;
        };
        std::shared_ptr<const std::vector<Entry>> handlers_;
    };

    static void describe(platform::ComponentTypeBuilder<starCountSource>& t);

    platform::Ref<platform::UiText> sourceText;
    TextChangedEvent OnTextChanged;

private:
    void onCreate() override;
    void onFrame() override;

    std::string _currentText;
};
