/*
 * Turns the command line into a SolveOptions, or into a message for the first mistake met. Options
 * may stand before, between or after the two positional arguments, which are gathered on the way
 * and counted once the loop is done. Fields are written as their options are read, so after a
 * failure the result may be partly filled in.
 */
#include "SolveOptions.h"

#include <charconv>
#include <cmath>

#include "platform/scene/AssetFiles.h"

namespace solver {

namespace {

// The whole text must be the number: from_chars stops at the first character that does not fit, so
// 12x parses as 12 but end falls short and the result is false. Empty text, a leading space or
// plus sign and a value too large for T fail too.
template <class T>
bool number(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

const char* SolveOptions::usage() {
    return "usage: skyrotor_solve SCENE OUT.input [--scene-file PATH] [--minutes M] [--cores N]\n"
           "                      [--seed S] [--beam W,W...] [--human]\n"
           "Searches the stage's controls until the character reaches the goal and writes the\n"
           "best run as an input script. Exit status: 0 cleared, 1 not cleared in the budget\n"
           "(the run that came closest is written), 2 a mistake on the command line.\n";
}

bool SolveOptions::parse(const std::vector<std::string>& args, SolveOptions& out,
                         std::string& error) {
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the loop does not read it again as an argument.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--human") {
            out.human = true;
        } else if (a == "--scene-file") {
            if (!value(v)) return false;
            out.sceneFile = v;
        } else if (a == "--minutes") {
            if (!value(v)) return false;
            // from_chars accepts nan, which would slip past both comparisons, hence the isfinite
            // test.
            if (!number(v, out.minutes) || !std::isfinite(out.minutes) || out.minutes <= 0 ||
                out.minutes > 24 * 60) {
                error = "--minutes needs a number above 0, at most 1440, got \"" + v + "\"";
                return false;
            }
        } else if (a == "--cores") {
            if (!value(v)) return false;
            if (!number(v, out.cores) || out.cores < 1 || out.cores > 256) {
                error = "--cores needs a whole number from 1 to 256, got \"" + v + "\"";
                return false;
            }
        } else if (a == "--seed") {
            if (!value(v)) return false;
            if (!number(v, out.seed)) {
                error = "--seed needs a whole number 0 or more, got \"" + v + "\"";
                return false;
            }
        } else if (a == "--beam") {
            if (!value(v)) return false;
            // The list replaces the default widths, and a later --beam replaces an earlier one.
            out.beams.clear();
            std::size_t from = 0;
            for (;;) {
                const std::size_t comma = v.find(',', from);
                int width = 0;
                // On the last width comma is npos, and substr cuts the huge count to the end of
                // the text. For 24,64 the pieces are 24 and 64; a trailing comma leaves an empty
                // piece, which number refuses.
                if (!number(v.substr(from, comma - from), width) || width < 1 || width > 1024 ||
                    out.beams.size() >= 8) {
                    error =
                        "--beam needs up to 8 widths from 1 to 1024, separated by commas, "
                        "got \"" +
                        v + "\"";
                    return false;
                }
                out.beams.push_back(width);
                if (comma == std::string::npos) break;
                from = comma + 1;
            }
        } else if (a.starts_with("--")) {
            error = "unknown option " + a;
            return false;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2) {
        error = "give the scene and the output file";
        return false;
    }
    out.scene = positional[0];
    out.out = positional[1];
    if (!platform::isPlainName(out.scene)) {
        error = platform::notPlainNameMessage("the scene", out.scene);
        return false;
    }
    return true;
}

}  // namespace solver
