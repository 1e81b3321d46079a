#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"

namespace platform {

class Input;

// A timeline of finger, tilt, back-key and focus events keyed by frame number, read from the
// line-based text format of docs/input-script.md. The headless runner and tests play it into an
// Input; replays are written in the same format. Frame 1 is the first frame the engine runs (the
// value of Time::frameCount() during that frame); the events of frame N are fed just before frame
// N's Engine::frame(), in file order, so the game reads them in that frame.
class InputScript {
public:
    enum class Action { Down, Move, Up, Cancel, Tilt, Screen, Back, Focus, Key, Button };

    struct Event {
        std::int64_t frame = 1;
        Action action = Action::Down;
        int fingerId = 0;   // Down, Move, Up, Cancel
        Vec2 position;      // Down, Move, Up: screen pixels, origin bottom-left
        Vec3 acceleration;  // Tilt: in g
        int width = 0;      // Screen: pixels
        int height = 0;
        bool hasFocus = true;  // Focus: gained (true) or lost
        std::string control;   // Key, Button: its name
        int line = 0;          // source line, 0 for events added by code
    };

    // A script of four hours of busy play holds about 30 MiB.
    static constexpr std::size_t maxBytes = std::size_t(128) << 20;

    // Parses script text of at most maxBytes. On a mistake: nullopt, and `error` reads
    // "<fileLabel>:<line>: <what>".
    static std::optional<InputScript> parse(std::string_view text, std::string_view fileLabel,
                                            std::string& error);
    // Reads and parses a file; the message names the file (and the line for a syntax mistake). A
    // directory, FIFO or device is refused without waiting on it, as is a file over maxBytes.
    static std::optional<InputScript> load(const std::filesystem::path& file, std::string& error);

    // Appends an event (for recording). Frames must not go back: an earlier frame is taken as
    // the last event's frame.
    void add(const Event& event);
    const std::vector<Event>& events() const { return events_; }
    // The frame of the last event; 0 when empty.
    std::int64_t lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

    // Feeds every event of frames up to and including `frame` that has not been fed yet.
    // Call it with each frame number before that frame runs. A focus line that changes the
    // focus (the script starts in focus) calls `focusChanged` once, as the window does; losing
    // the focus first cancels every finger the script holds down, as a phone does.
    void feed(Input& input, std::int64_t frame,
              const std::function<void(bool hasFocus)>& focusChanged = {});
    bool finished() const { return next_ == events_.size(); }
    // Plays from the start again.
    void rewind() {
        next_ = 0;
        held_.clear();
        focused_ = true;
    }

    // The script as text in the same format; parse(toText()) gives the same events.
    std::string toText() const;

    static const char* actionName(Action action);

private:
    void cancelHeld(Input& input);

    std::vector<Event> events_;
    std::size_t next_ = 0;
    // Fingers down as this script fed them, each with its place in the order of their presses.
    std::unordered_map<int, std::uint64_t> held_;
    std::uint64_t presses_ = 0;
    bool focused_ = true;
};

}  // namespace platform
