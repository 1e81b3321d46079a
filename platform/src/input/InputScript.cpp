/*
 * Reads, stores and replays a text list of timed input events, and writes one back. Each text line
 * is a frame number, an action and its values; the actionSpecs table drives both the count check
 * and the names written out. parse gives the whole script or, at the first mistake, nothing but an
 * error message. feed walks the stored events by frame and passes them to Input, so the list has
 * to stay in frame order, which parse checks and add enforces.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/Files.h"
#include "platform/core/InQuotes.h"
#include "platform/input/Input.h"

namespace platform {

namespace {

// count is the number of values after the action's name; -1 means the rest of the line, which must
// hold at least one word.
struct ActionSpec {
    InputScript::Action action;
    const char* name;
    const char* arguments;
    int count;
};

constexpr ActionSpec actionSpecs[] = {
    {InputScript::Action::Down, "down", "finger x y", 3},
    {InputScript::Action::Move, "move", "finger x y", 3},
    {InputScript::Action::Up, "up", "finger x y", 3},
    {InputScript::Action::Cancel, "cancel", "finger", 1},
    {InputScript::Action::Tilt, "tilt", "x y z", 3},
    {InputScript::Action::Screen, "screen", "width height", 2},
    {InputScript::Action::Back, "back", "no values", 0},
    {InputScript::Action::Focus, "focus", "lost or gained", 1},
    // A name may have spaces ("Left Shift"): the rest of the line.
    {InputScript::Action::Key, "key", "a key's name", -1},
    {InputScript::Action::Button, "button", "a gamepad button's name", -1},
};

const ActionSpec* findAction(std::string_view name) {
    for (const ActionSpec& spec : actionSpecs)
        if (name == spec.name) return &spec;
    return nullptr;
}

const ActionSpec& specOf(InputScript::Action action) {
    for (const ActionSpec& spec : actionSpecs)
        if (spec.action == action) return spec;
    // A value with no row falls back to the first one, down, so there is a row to refer to in any
    // case.
    return actionSpecs[0];
}

// The views point into the caller's text and last only as long as it does. Carriage returns count
// as blanks, so lines ending in CR LF read the same.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

template <class T>
bool parseInteger(std::string_view word, T& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    // The whole word must be used up: 12x stops at the x and fails, as does a number too big for
    // T.
    return ec == std::errc() && end == word.data() + word.size();
}

// from_chars, not strtof: a script must read the same under every locale.
bool parseFloat(std::string_view word, float& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    // from_chars accepts inf and nan, so isfinite turns them away.
    return ec == std::errc() && end == word.data() + word.size() && std::isfinite(out);
}

void appendFloat(std::string& out, float value) {
    char buffer[32];
    // Without a precision to_chars writes the shortest text that reads back as the same float,
    // 0.1f as 0.1, so writing and parsing a script loses nothing.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, ec == std::errc() ? end : buffer);
}

// Reads one non-empty line into `event`; returns the mistake, empty when none.
std::string parseLine(const std::vector<std::string_view>& words, InputScript::Event& event) {
    if (!parseInteger(words[0], event.frame) || event.frame < 1)
        return "expected a frame number (1 or more), got " + inQuotes(words[0]);
    if (words.size() < 2) return "frame " + std::to_string(event.frame) + " has no action";
    const ActionSpec* spec = findAction(words[1]);
    if (!spec)
        return "unknown action " + inQuotes(words[1]) +
               " (expected down, move, up, cancel, tilt, screen, back, focus, key or button)";
    event.action = spec->action;
    // Leaves out the frame and the action: 12 down 0 100 200 is five words and gives 3.
    const int given = int(words.size()) - 2;
    if (spec->count < 0) {
        if (given == 0) return std::string(spec->name) + " takes " + spec->arguments;
        // The words are joined by single spaces, so a run of blanks inside a name shrinks to one.
        for (std::size_t i = 2; i < words.size(); ++i)
            event.control += std::string(i > 2 ? " " : "") + std::string(words[i]);
        return {};
    }
    if (given != spec->count && spec->count == 0)
        return std::string(spec->name) + " takes no values, got " + std::to_string(given);
    if (given != spec->count)
        return std::string(spec->name) + " takes " + spec->arguments + " (" +
               std::to_string(spec->count) + (spec->count == 1 ? " value" : " values") + "), got " +
               std::to_string(given);
    // Value i sits after the frame and the action, at words[i + 2]; the count check above keeps it
    // in range.
    auto arg = [&](int i) { return words[std::size_t(i) + 2]; };

    switch (spec->action) {
        case InputScript::Action::Down:
        case InputScript::Action::Move:
        case InputScript::Action::Up:
        case InputScript::Action::Cancel:
            if (!parseInteger(arg(0), event.fingerId) || event.fingerId < 0)
                return "finger id must be a whole number 0 or more, got " + inQuotes(arg(0));
            // Cancel has one value, so reading a position here would run past the end of words.
            if (spec->action == InputScript::Action::Cancel) return {};
            if (!parseFloat(arg(1), event.position.x) || !parseFloat(arg(2), event.position.y))
                return "position must be two numbers in pixels, got " + inQuotes(arg(1)) + " " +
                       inQuotes(arg(2));
            return {};
        case InputScript::Action::Tilt:
            for (int i = 0; i < 3; ++i) {
                float& component = i == 0   ? event.acceleration.x
                                   : i == 1 ? event.acceleration.y
                                            : event.acceleration.z;
                if (!parseFloat(arg(i), component))
                    return "tilt must be three numbers in g, got " + inQuotes(arg(i));
            }
            return {};
        case InputScript::Action::Back:
        // Key and button lines have already returned above, and back has no values to read.
        case InputScript::Action::Key:
        case InputScript::Action::Button:
            return {};
        case InputScript::Action::Focus:
            if (arg(0) != "lost" && arg(0) != "gained")
                return "focus takes lost or gained, got " + inQuotes(arg(0));
            event.hasFocus = arg(0) == "gained";
            return {};
        case InputScript::Action::Screen:
            if (!parseInteger(arg(0), event.width) || !parseInteger(arg(1), event.height) ||
                event.width < 1 || event.height < 1 || event.width > Input::maxScreenSide ||
                event.height > Input::maxScreenSide)
                return "screen size must be two whole numbers of pixels from 1 to " +
                       std::to_string(Input::maxScreenSide) + ", got " + inQuotes(arg(0)) + " " +
                       inQuotes(arg(1));
            return {};
    }
    return {};
}

}  // namespace

const char* InputScript::actionName(Action action) {
    return specOf(action).name;
}

std::optional<InputScript> InputScript::parse(std::string_view text, std::string_view fileLabel,
                                              std::string& error) {
    InputScript script;
    if (text.size() > maxBytes) {
        error = std::string(fileLabel) + ": larger than " + byteSize(maxBytes);
        return std::nullopt;
    }
    int lineNumber = 0;
    std::size_t start = 0;
    // The <= allows a pass over the empty rest after a final newline. For a text of one letter and
    // a newline, start is 0, then 2, then 3, which ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank and comment lines are skipped, so the numbers in errors match the
        // text.
        ++lineNumber;
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::vector<std::string_view> words = splitWords(line);
        if (words.empty()) continue;

        Event event;
        event.line = lineNumber;
        std::string mistake = parseLine(words, event);
        // Equal frames are fine. feed stops at the first event past its frame, so one out of order
        // would reach Input late.
        if (mistake.empty() && event.frame < script.lastFrame())
            mistake = "frame " + std::to_string(event.frame) + " comes after frame " +
                      std::to_string(script.lastFrame()) + "; frames must not go back";
        if (!mistake.empty()) {
            error = std::string(fileLabel) + ":" + std::to_string(lineNumber) + ": " + mistake;
            return std::nullopt;
        }
        script.events_.push_back(event);
    }
    return script;
}

std::optional<InputScript> InputScript::load(const std::filesystem::path& file,
                                             std::string& error) {
    std::string text;
    if (std::string why; !readRegularFile(file, maxBytes, text, why)) {
        error = file.string() + ": cannot read the input script: " + why;
        return std::nullopt;
    }
    return parse(text, file.string(), error);
}

void InputScript::add(const Event& event) {
    Event added = event;
    // Where parse refuses a frame that goes back, add raises it to the last one: 5 after 8 is
    // stored as 8.
    if (added.frame < lastFrame()) added.frame = lastFrame();
    events_.push_back(added);
}

// next_ is kept between calls, so an event is delivered only once, and a jump from frame 3 to 10
// delivers the events of frames 4 to 10 together. Fingers and presses show at Input's next
// beginFrame. held_ follows only the fingers this script has pressed.
void InputScript::feed(Input& input, std::int64_t frame,
                       const std::function<void(bool hasFocus)>& focusChanged) {
    auto release = [&](int fingerId) { held_.erase(fingerId); };
    for (; next_ < events_.size() && events_[next_].frame <= frame; ++next_) {
        const Event& e = events_[next_];
        switch (e.action) {
            case Action::Down:
                input.fingerDown(e.fingerId, e.position);
                // A second press of a held finger keeps its first number. presses_ goes up all the
                // same and leaves a gap, but only the order counts.
                held_.try_emplace(e.fingerId, presses_++);
                break;
            case Action::Move:
                input.fingerMove(e.fingerId, e.position);
                break;
            case Action::Up:
                input.fingerUp(e.fingerId, e.position);
                release(e.fingerId);
                break;
            case Action::Cancel:
                input.fingerCancel(e.fingerId);
                release(e.fingerId);
                break;
            case Action::Tilt:
                input.setAcceleration(e.acceleration);
                break;
            case Action::Screen:
                input.setScreenSize(e.width, e.height);
                break;
            case Action::Back:
                input.pressBack();
                break;
            case Action::Key:
            case Action::Button:
                input.pressControl({e.action == Action::Button, e.control});
                break;
            case Action::Focus:
                // A repeat of the current state is dropped, so focusChanged hears only real
                // changes.
                if (e.hasFocus == focused_) break;
                focused_ = e.hasFocus;
                // The held fingers are cancelled before the callback runs. A script that lists the
                // cancels itself before losing focus has emptied held_ by then, so nothing is
                // cancelled twice.
                if (!focused_) cancelHeld(input);
                if (focusChanged) focusChanged(focused_);
                break;
        }
    }
}

// In the order they were pressed, as a recording of the run then reads.
void InputScript::cancelHeld(Input& input) {
    std::vector<std::pair<std::uint64_t, int>> byPress;
    byPress.reserve(held_.size());
    // The press number goes first in the pair because sort compares it first: if finger 5 went
    // down before finger 2, 5 is cancelled first.
    for (auto [fingerId, press] : held_) byPress.emplace_back(press, fingerId);
    std::sort(byPress.begin(), byPress.end());
    for (const auto& entry : byPress) input.fingerCancel(entry.second);
    held_.clear();
}

// Writes the form parse reads, one event a line, such as 10 down 0 12.5 40 or 11 focus lost.
// Comments and blank lines of a parsed text are not kept.
std::string InputScript::toText() const {
    std::string out;
    for (const Event& e : events_) {
        out += std::to_string(e.frame);
        out += ' ';
        out += actionName(e.action);
        switch (e.action) {
            case Action::Down:
            case Action::Move:
            case Action::Up:
                out += ' ' + std::to_string(e.fingerId) + ' ';
                appendFloat(out, e.position.x);
                out += ' ';
                appendFloat(out, e.position.y);
                break;
            case Action::Cancel:
                out += ' ' + std::to_string(e.fingerId);
                break;
            case Action::Tilt:
                for (float v : {e.acceleration.x, e.acceleration.y, e.acceleration.z}) {
                    out += ' ';
                    appendFloat(out, v);
                }
                break;
            case Action::Screen:
                out += ' ' + std::to_string(e.width) + ' ' + std::to_string(e.height);
                break;
            case Action::Back:
                break;
            case Action::Key:
            case Action::Button:
                out += ' ' + e.control;
                break;
            case Action::Focus:
                out += e.hasFocus ? " gained" : " lost";
                break;
        }
        out += '\n';
    }
    return out;
}

}  // namespace platform
