/*
 * Turns the program's arguments into a RunOptions, and holds the usage and version texts.
 * parseCommandLine() walks the arguments once, checking each value as it is read, and looks for
 * options that contradict each other only after the last one, so their order on the line does not
 * matter. The failures named in the environment go through readFailureEnvironment() into the same
 * RunOptions::failures that --fail fills. On a false return the message is in `error`, and the
 * options read before the bad one have already been stored in `out`.
 */
#include "host/CommandLine.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/core/InQuotes.h"
#include "platform/input/Input.h"
#include "platform/scene/AssetFiles.h"

namespace host {

namespace {

// Succeeds only when the whole text is one number that fits T. std::from_chars stops at the first
// character it cannot use, so the end pointer is compared as well: "12px" reads 12 but stops
// before "px" and is refused. Leading spaces and a leading '+' are refused too, a minus sign is
// refused for unsigned types, and a number too large for T comes back as an error in ec.
template <class T>
bool parseNumber(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// The same limit the input side uses for a screen side. It bounds both --size and each side of
// --safe-area.
constexpr int maxSide = platform::Input::maxScreenSide;
// About 31 years: far past any run, and its frames still fit a 64-bit count.
constexpr double maxSeconds = 1e9;

}  // namespace

std::string versionText() {
    return std::string("skyrotor ") + SKYROTOR_VERSION;
}

// Written by hand, apart from the parser: an option added to or changed in parseCommandLine()
// needs its line here too, and so does a changed default.
std::string usageText() {
    return "usage: skyrotor [options]\n"
           "  --scene NAME      scene to start in (default: Menu)\n"
           "  --scene-file PATH start in the scene file PATH instead (a file outside Assets)\n"
           "  --headless        no window, no sound; 1/30 s frames, as fast as possible\n"
           "  --size WxH        the screen in pixels (window: 1280x720; headless: 1920x1080)\n"
           "  --safe-area L,T,R,B\n"
           "                    pixels a notch or rounded corners take from each side\n"
           "  --seconds S       run S seconds (headless: S x 30 frames of 1/30 s), then exit\n"
           "  --frames N        run N frames, then exit (not together with --seconds)\n"
           "  --seed N          seed of the game's random numbers (default: 1)\n"
           "  --data-dir DIR    the application's data path (default: SDL's per-user path,\n"
           "                    $XDG_DATA_HOME/skyrotor or ~/.local/share/skyrotor)\n"
           "  --input FILE      play scripted touches and tilt (docs/input-script.md)\n"
           "  --record FILE     window: write what was played as an input script at exit;\n"
           "                    frames advance 1/30 s each, as headless, so it replays exactly\n"
           "  --report FILE     write a JSON summary at exit ('-': standard output)\n"
           "  --screenshot PNG  after the last frame, write the screen as a PNG file\n"
           "  --fail WHAT[,..]  make the local services fail: sign-in, open, write, read,\n"
           "                    offline, no-fill (also SKYROTOR_FAIL in the environment)\n"
           "  --export-save FILE\n"
           "                    write the stored save record to FILE as JSON, then exit\n"
           "  --import-save FILE\n"
           "                    check FILE and store it as the save record, then exit\n"
           "  --help            show this text\n"
           "  --version         show the version\n";
}

// A repeated option overwrites its earlier value, except --fail, whose lists add up. --help and
// --version only set a flag and parsing goes on, so a bad argument after them still makes the
// result false.
bool parseCommandLine(const std::vector<std::string>& args, RunOptions& out, std::string& error) {
    // Remembered apart from out.scene, which has a default and so cannot show whether --scene was
    // given.
    bool sceneGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string flag(arg);
        std::optional<std::string> inlineValue;
        // Only arguments starting with "--" are split, and at the first '=': "--input=a=b.txt"
        // gives the flag "--input" and the value "a=b.txt". A short form such as "-h=1" stays
        // whole and ends as an unknown option.
        if (arg.starts_with("--")) {
            if (auto eq = arg.find('='); eq != std::string_view::npos) {
                flag = std::string(arg.substr(0, eq));
                inlineValue = std::string(arg.substr(eq + 1));
            }
        }
        // Fetches the current flag's value, from after the '=' or else from the next argument,
        // moving `i` on so that the loop does not read that argument as a flag. The next argument
        // is taken whatever it looks like, which lets "--report -" work. An empty value, as in
        // "--scene=", counts as missing.
        auto value = [&](std::string& into) {
            if (inlineValue) {
                into = *inlineValue;
            } else if (i + 1 < args.size()) {
                into = args[++i];
            } else {
                error = flag + " needs a value";
                return false;
            }
            if (into.empty()) {
                error = flag + " needs a value";
                return false;
            }
            return true;
        };
        // For flags that are plain switches: "--headless=1" is an error instead of having its
        // value dropped unnoticed.
        auto noValue = [&] {
            if (!inlineValue) return true;
            error = flag + " takes no value";
            return false;
        };

        std::string v;
        if (flag == "--help" || flag == "-h") {
            if (!noValue()) return false;
            out.help = true;
        } else if (flag == "--version") {
            if (!noValue()) return false;
            out.version = true;
        } else if (flag == "--headless") {
            if (!noValue()) return false;
            out.headless = true;
        } else if (flag == "--scene") {
            if (!value(out.scene)) return false;
            // --scene takes a name and not a path, so the message points to --scene-file for
            // anything else.
            if (!platform::isPlainName(out.scene)) {
                error = platform::notPlainNameMessage("--scene", out.scene) +
                        "; for a scene file elsewhere give --scene-file PATH";
                return false;
            }
            sceneGiven = true;
        } else if (flag == "--scene-file") {
            if (!value(v)) return false;
            out.sceneFile = v;
        } else if (flag == "--seconds") {
            double seconds = 0;
            if (!value(v)) return false;
            // std::from_chars also reads "inf" and "nan". The finite test is needed for NaN above
            // all, since both range comparisons are false for it and would let it through.
            if (!parseNumber(v, seconds) || !std::isfinite(seconds) || seconds < 0 ||
                seconds > maxSeconds) {
                error = "--seconds needs a number of seconds from 0 to 1e9, got " +
                        platform::inQuotes(v);
                return false;
            }
            out.seconds = seconds;
        } else if (flag == "--frames") {
            std::int64_t frames = 0;
            if (!value(v)) return false;
            if (!parseNumber(v, frames) || frames < 0) {
                error = "--frames needs a whole number 0 or more, got " + platform::inQuotes(v);
                return false;
            }
            out.frames = frames;
        } else if (flag == "--seed") {
            std::uint64_t seed = 0;
            if (!value(v)) return false;
            if (!parseNumber(v, seed)) {
                error = "--seed needs a whole number 0 or more, got " + platform::inQuotes(v);
                return false;
            }
            out.seed = seed;
        } else if (flag == "--data-dir") {
            if (!value(v)) return false;
            out.dataDir = v;
        } else if (flag == "--input") {
            if (!value(v)) return false;
            out.inputFile = v;
        } else if (flag == "--record") {
            if (!value(v)) return false;
            out.recordFile = v;
        } else if (flag == "--report") {
            if (!value(out.report)) return false;
        } else if (flag == "--screenshot") {
            if (!value(v)) return false;
            out.screenshot = v;
        } else if (flag == "--fail") {
            if (!value(v)) return false;
            // Parsed into a local list first, so a list with an unknown name adds nothing to
            // out.failures.
            platform::ServiceFailures listed;
            if (!platform::ServiceFailures::parse(v, listed, error)) {
                error = "--fail: " + error;
                return false;
            }
            out.failures.merge(listed);
        } else if (flag == "--export-save") {
            if (!value(v)) return false;
            out.exportSave = v;
        } else if (flag == "--import-save") {
            if (!value(v)) return false;
            out.importSave = v;
        } else if (flag == "--size") {
            if (!value(v)) return false;
            std::size_t x = v.find('x');
            int w = 0, h = 0;
            // "1280x720" splits at index 4 into "1280" and "720". The split is at the first 'x',
            // so "1280x720x2" leaves "720x2" as the height and fails. The width and height are
            // stored only once both are good.
            if (x == std::string::npos || !parseNumber(std::string_view(v).substr(0, x), w) ||
                !parseNumber(std::string_view(v).substr(x + 1), h) || w < 1 || h < 1 ||
                w > maxSide || h > maxSide) {
                error = "--size needs WIDTHxHEIGHT in pixels, 1 to " + std::to_string(maxSide) +
                        " each, got " + platform::inQuotes(v);
                return false;
            }
            out.width = w;
            out.height = h;
        } else if (flag == "--safe-area") {
            if (!value(v)) return false;
            int sides[4] = {};
            std::string_view rest = v;
            bool good = true;
            // The first three numbers end at a comma and the fourth takes all that is left.
            // "1,2,3" fails at the third, where no comma is found, and "1,2,3,4,5" fails at the
            // fourth, whose text is "4,5".
            for (int k = 0; k < 4 && good; ++k) {
                const std::size_t comma = k < 3 ? rest.find(',') : rest.size();
                good = comma != std::string_view::npos &&
                       parseNumber(rest.substr(0, comma), sides[k]) && sides[k] >= 0 &&
                       sides[k] <= maxSide;
                rest = good && k < 3 ? rest.substr(comma + 1) : std::string_view();
            }
            if (!good) {
                error = "--safe-area needs LEFT,TOP,RIGHT,BOTTOM in pixels, 0 to " +
                        std::to_string(maxSide) + " each, got " + platform::inQuotes(v);
                return false;
            }
            // The order changes here: the option gives left, top, right, bottom, while safeArea is
            // filled as left, bottom, right, top. "10,20,30,40" becomes {10, 40, 30, 20}.
            out.safeArea = {float(sides[0]), float(sides[3]), float(sides[2]), float(sides[1])};
        } else {
            error = "unknown option " + platform::inQuotes(arg);
            return false;
        }
    }
    // From here on the options are checked against each other, which has to wait until all
    // arguments are read.
    if (sceneGiven && !out.sceneFile.empty()) {
        error = "give --scene or --scene-file, not both";
        return false;
    }
    if (out.headless && !out.recordFile.empty()) {
        error = "--record records a window's run; not together with --headless";
        return false;
    }
    if (!out.exportSave.empty() && !out.importSave.empty()) {
        error = "give --export-save or --import-save, not both";
        return false;
    }
    if (out.frames && out.seconds) {
        error = "give --seconds or --frames, not both";
        return false;
    }
    return true;
}

// A null `value` means the variable is unset and is no error. As with --fail, the names are parsed
// into a local list first, so a bad one leaves out.failures as it was.
bool readFailureEnvironment(const char* value, RunOptions& out, std::string& error) {
    if (!value) return true;
    platform::ServiceFailures listed;
    if (!platform::ServiceFailures::parse(value, listed, error)) {
        error = "SKYROTOR_FAIL: " + error;
        return false;
    }
    out.failures.merge(listed);
    return true;
}

}  // namespace host
