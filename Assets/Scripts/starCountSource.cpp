#include "starCountSource.h"

#include "platform/ui/UiText.h"

void starCountSource::TextChangedEvent::subscribe(const void* owner, Handler handler) {
    auto next = handlers_ ? std::make_shared<std::vector<Entry>>(*handlers_)
                          : std::make_shared<std::vector<Entry>>();
    next->push_back({owner, std::move(handler)});
    handlers_ = std::move(next);
}

void starCountSource::TextChangedEvent::unsubscribe(const void* owner) {
    if (!handlers_) return;
    auto next = std::make_shared<std::vector<Entry>>(*handlers_);
    std::erase_if(*next, [&](const Entry& e) { return e.owner == owner; });
    handlers_ = std::move(next);
}

void starCountSource::TextChangedEvent::raise(const std::string& text) const {
    // Holding the list keeps it whole while a handler subscribes or unsubscribes.
    const std::shared_ptr<const std::vector<Entry>> list = handlers_;
    if (!list) return;
    for (const Entry& entry : *list) entry.handler(text);
}

void starCountSource::describe(platform::ComponentTypeBuilder<starCountSource>& t) {
    t.field("sourceText", &starCountSource::sourceText);
}

void starCountSource::onCreate() {
    if (sourceText) _currentText = sourceText->text();
}

void starCountSource::onFrame() {
    if (!sourceText || sourceText->text() == _currentText) return;
    _currentText = sourceText->text();
    if (OnTextChanged.hasSubscribers()) OnTextChanged.raise(_currentText);
}
