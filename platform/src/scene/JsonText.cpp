#include "platform/scene/JsonText.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/Files.h"
#include "platform/core/InQuotes.h"

namespace platform {

namespace {

using nlohmann::json;

// At most `bytes` bytes of UTF-8 text, never ending inside a character: the message it ends up
// in stays valid UTF-8.
std::string cut(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes) return std::string(text);
    while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
    return std::string(text.substr(0, bytes));
}

// The library names its error ("[json.exception.parse_error.101] ") and may quote a whole
// token, which can be the whole file.
std::string shortLibraryMessage(const json::exception& e) {
    std::string what = e.what();
    if (auto close = what.find("] "); what.starts_with("[json.") && close != std::string::npos)
        what.erase(0, close + 2);
    constexpr std::size_t longest = 160;
    if (what.size() > longest) what = cut(what, longest - 3) + "...";
    return what;
}

// Thrown from the parser callback to leave the parse at once. It is not a json::exception, so it
// has its own catch.
struct TooDeep {};

// Where the parser is, as "objects[2].position", kept from the parser's events.
class Trail {
public:
    void open(bool array) { frames_.push_back({array, {}, 0}); }
    // A closed container is itself a finished value of its parent, so the parent's index moves on
    // if the parent is an array.
    void close() {
        frames_.pop_back();
        finishValue();
    }
    void key(const std::string& key) { frames_.back().key = key; }
    // Only arrays count. An object's frame keeps its last key until the next key event replaces
    // it.
    void finishValue() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    }
    std::size_t depth() const { return frames_.size(); }

    std::string text(std::size_t longest) const {
        std::string out;
        // Frames run from the outermost in: an object at key "objects", an array at index 2 and an
        // object at key "position" give "objects[2].position".
        for (const Frame& f : frames_) {
            if (f.array) {
                out += "[" + std::to_string(f.index) + "]";
            } else if (!f.key.empty()) {
                if (!out.empty()) out += '.';
                out += f.key;
            }
            if (out.size() > longest) return cut(out, longest) + "...";
        }
        return out;
    }

private:
    struct Frame {
        bool array;
        std::string key;
        std::size_t index;
    };
    std::vector<Frame> frames_;
};

void appendPreview(const json& value, std::string& out, std::size_t longest) {
    if (out.size() > longest) return;
    switch (value.type()) {
        case json::value_t::array: {
            out += '[';
            bool first = true;
            for (const json& item : value) {
                if (out.size() > longest) return;
                if (!first) out += ',';
                first = false;
                appendPreview(item, out, longest);
            }
            out += ']';
            return;
        }
        case json::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, item] : value.items()) {
                if (out.size() > longest) return;
                if (!first) out += ',';
                first = false;
                out += inQuotes(key, longest);
                out += ':';
                appendPreview(item, out, longest);
            }
            out += '}';
            return;
        }
        case json::value_t::string:
            out += inQuotes(value.get_ref<const std::string&>(), longest);
            return;
        default:
            out += value.dump();
            return;
    }
}

}  // namespace

// Whether no array or object lies more than `levels` deep in `value` (itself counted).
bool nestedWithin(const json& value, int levels) {
    if (!value.is_structured()) return true;
    if (levels == 0) return false;
    for (const json& item : value)
        if (!nestedWithin(item, levels - 1)) return false;
    return true;
}

bool parseJson(std::string_view text, const JsonLimits& limits, json& out, std::string& error) {
    if (text.size() > limits.maxBytes) {
        error = "larger than " + byteSize(limits.maxBytes) + " (" + std::to_string(text.size()) +
                " bytes)";
        return false;
    }
    // The library's plain parser builds the same value at a fraction of the cost of following
    // every event; only a text it refuses, or nested too deep, is read again with the trail that
    // says where.
    if (json plain = json::parse(text.begin(), text.end(), nullptr, false);
        !plain.is_discarded() && nestedWithin(plain, limits.maxDepth)) {
        out = std::move(plain);
        return true;
    }
    Trail trail;
    auto follow = [&](int, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                trail.open(event == json::parse_event_t::array_start);
                if (trail.depth() > std::size_t(limits.maxDepth)) throw TooDeep{};
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                trail.close();
                break;
            case json::parse_event_t::key:
                trail.key(parsed.get_ref<const std::string&>());
                break;
            case json::parse_event_t::value:
                trail.finishValue();
                break;
        }
        return true;
    };
    try {
        out = json::parse(text.begin(), text.end(), follow);
        return true;
    } catch (const TooDeep&) {
        error = "nested more than " + std::to_string(limits.maxDepth) + " levels deep (at " +
                shownInput(trail.text(60)) + ")";
    } catch (const json::out_of_range& e) {
        // A number the parser cannot hold, such as 1e400.
        const std::string where = trail.text(80);
        error = (where.empty() ? std::string() : "field " + inQuotes(where) + ": ") +
                shortLibraryMessage(e) + ": outside the range a number can hold";
    } catch (const json::exception& e) {
        error = "malformed JSON: " + shortLibraryMessage(e);
    }
    return false;
}

std::string previewJson(const json& value, std::size_t longest) {
    std::string text;
    appendPreview(value, text, longest);
    // longest must be at least 3, or the unsigned subtraction wraps. A limit of 60 keeps up to 57
    // bytes and adds "...".
    if (text.size() > longest) text = cut(text, longest - 3) + "...";
    return text;
}

}  // namespace platform
