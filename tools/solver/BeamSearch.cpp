/*
 * Looks for the inputs that bring a run to the goal, by a beam search in passes of the given
 * widths. Each round of a pass extends every kept run by every segment from choices, has the
 * workers play them, ranks the live ends by score and keeps a varied few. Beam entry i and the
 * workers' saved point i must stand for the same run, so the beam is replaced only after advance
 * has succeeded. The passes share one Result, which a later pass changes only when it does better.
 */
#include "BeamSearch.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace solver {

namespace {

double now() {
    using namespace std::chrono;
    // The steady clock does not jump when the system time is set, so the time budget holds; only
    // differences between two readings mean anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A person holds each input at least 0.25 s: eight frames.
constexpr int kHumanFrames = 8;
constexpr int kSolverFrames = 5;
// How far ahead the ranking looks along a run's velocity, s.
constexpr float kLookAhead = 0.3f;
// A pass stalls when no run has come this much closer to the goal in this many frames.
constexpr float kGain = 0.5f;
constexpr std::int64_t kStallFrames = 150;

// A small hash for the ranking's noise: the same seed, pass and slot give the same noise.
float noise(std::uint64_t seed, int pass, std::size_t slot) {
    std::uint64_t x = seed * 0x9E3779B97F4A7C15ull ^ (std::uint64_t(pass) << 32) ^ slot;
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    // The result runs from 0 to 0.999 in steps of 0.001.
    return float(x % 1000) / 1000.0f;
}

// A kept run: saved point i of the workers holds the run of beam entry i.
struct Kept {
    Timeline timeline;
};

}  // namespace

BeamSearch::BeamSearch(StageSim& sim, Workers& workers, const ProgressField& field,
                       Settings settings)
    : sim_(sim), workers_(workers), field_(field), settings_(settings) {}

std::vector<Segment> BeamSearch::choices(int stall) const {
    std::vector<Segment> out;
    // Human segments last 8, 16 or 24 frames for stall 0, 1 and 2, the solver's 5, 10 or 15, each
    // cut to Segment::maxLength.
    const int frames = std::min(Segment::maxLength,
                                (settings_.human ? kHumanFrames : kSolverFrames) * (1 + stall));
    // The lift held, let go, or (the solver only) tapped every other frame to hover.
    const int lifts = settings_.human ? 2 : 3;
    for (int lift = 0; lift < lifts; ++lift)
        for (int stick = -Control::stickSteps; stick <= Control::stickSteps; ++stick) {
            Segment s;
            s.length = frames;
            for (int i = 0; i < frames; ++i)
                s.controls[i] = {std::uint8_t(lift == 2 ? (i + 1) % 2 : lift), std::int8_t(stick)};
            out.push_back(s);
        }
    return out;
}

float BeamSearch::score(const RunState& s, int pass, std::size_t slot) const {
    const float here = field_.distance(s.position, s.opened);
    const float ahead = field_.distance(s.position + s.velocity * kLookAhead, s.opened);
    // Lower is better. The look-ahead is capped at 5 above the present distance, so a velocity
    // pointing into a wall does not rule a run out: with here at 10 and ahead unreachable, the
    // value is 12.5.
    float value = 0.5f * (here + std::min(ahead, here + 5.0f));
    if (s.stuck > 0) value += 2.0f;
    // The first pass has no noise and so does not depend on the seed. Later passes add less than
    // 0.4, which reorders only runs of nearly equal value.
    if (pass > 0) value += 0.4f * noise(settings_.seed, pass, slot);
    return value;
}

bool BeamSearch::run(Result& result, std::string& error,
                     const std::function<void(const Progress&)>& report) {
    started_ = now();
    result = Result{};
    result.timeline = Timeline(sim_.firstFrame());
    result.end = sim_.state();
    // The start counts as the closest point so far, so the result is usable even if no run
    // improves on it.
    result.bestDistance = field_.distance(result.end.position, result.end.opened);
    const std::vector<int>& w = settings_.widths;
    for (std::size_t i = 0; i < w.size(); ++i) {
        // False means that the workers failed. Running out of time or finding no clear still
        // counts as a finished search.
        if (!pass(int(i), w[i], result, error, report)) return false;
        if (result.outOfTime) break;
    }
    return true;
}

bool BeamSearch::pass(int index, int width, Result& result, std::string& error,
                      const std::function<void(const Progress&)>& report) {
    if (!workers_.restart(error)) return false;
    std::vector<Kept> beam{{Timeline(sim_.firstFrame())}};
    double lastReport = 0;
    // This is kept per pass, unlike result.bestDistance, so a later pass does not count as stalled
    // merely because an earlier one came closer.
    float closest = ProgressField::unreachable;
    std::int64_t frame = sim_.firstFrame(), gained = frame;
    for (int round = 0; !beam.empty(); ++round) {
        // With 149 frames since the last gain the stall is 0, from 150 it is 1, and from 300 it
        // stays at 2.
        const int stall = int(std::min<std::int64_t>(2, (frame - gained) / kStallFrames));
        const std::vector<Segment> options = choices(stall);
        const double elapsed = now() - started_;
        // The budget is tested only between rounds, so a round under way is finished and may
        // overrun it.
        if (elapsed > settings_.seconds) {
            result.outOfTime = true;
            return true;
        }
        std::vector<int> from;
        std::vector<Segment> segments;
        for (std::size_t b = 0; b < beam.size(); ++b)
            for (const Segment& s : options) {
                // The two lists run in step: with 30 options, candidate 65 extends beam entry 2.
                from.push_back(int(b));
                segments.push_back(s);
            }
        std::vector<SegmentOutcome> outcomes;
        if (!workers_.evaluate(from, segments, outcomes, error)) return false;
        result.candidates += std::int64_t(segments.size());

        // Timelines are built only for candidates worth keeping, as each is a full copy. The
        // lambda reads the current beam, so it must be called before the beam is replaced.
        auto timelineOf = [&](std::size_t i) {
            Timeline t = beam[std::size_t(from[i])].timeline;
            for (int f = 0; f < outcomes[i].played; ++f)
                t.push(segments[i].controls[std::min(f, segments[i].length - 1)]);
            return t;
        };
        bool cleared = false;
        std::vector<std::tuple<float, std::size_t>> ranked;
        for (std::size_t i = 0; i < outcomes.size(); ++i) {
            const SegmentOutcome& o = outcomes[i];
            if (o.crashed || o.played == 0) continue;
            if (o.end.phase == RunState::Phase::Goal) {
                cleared = true;
                // The loop goes on after a clear, so among several in one round the one with the
                // most time remaining wins.
                if (!result.cleared || o.end.remaining > result.end.remaining) {
                    if (!result.cleared) result.firstClearSeconds = now() - started_;
                    result.cleared = true;
                    result.end = o.end;
                    result.timeline = timelineOf(i);
                    result.bestDistance = 0;
                }
                continue;
            }
            if (o.end.phase != RunState::Phase::Flying) continue;
            const float d = field_.distance(o.end.position, o.end.opened);
            frame = std::max(frame, o.end.frame);
            // Small gains add up, because closest moves only when the gain counts: from 12, a
            // distance of 11.6 changes nothing, while 11.4 resets the stall.
            if (d < closest - kGain) {
                closest = d;
                gained = o.end.frame;
            }
            // Once there is a clear, a run that merely comes close must not overwrite its
            // timeline.
            if (!result.cleared && d < result.bestDistance) {
                result.bestDistance = d;
                result.end = o.end;
                result.timeline = timelineOf(i);
            }
            // The index breaks ties in the sort, so equal scores always come out in the same
            // order.
            ranked.push_back({score(o.end, index, i), i});
        }

        const double t = now() - started_;
        // Reports come on a pass's first round, on a clear, and otherwise at least a second apart.
        if (report && (t - lastReport >= 1.0 || cleared || round == 0)) {
            lastReport = t;
            Progress p;
            p.elapsed = t;
            p.pass = index + 1;
            p.passes = int(settings_.widths.size());
            p.round = round;
            p.frame = outcomes.empty() ? 0 : outcomes[0].end.frame;
            p.cleared = result.cleared;
            p.bestRemaining = result.end.remaining;
            p.bestDistance = result.bestDistance;
            p.candidatesPerSecond = t > 0 ? double(result.candidates) / t : 0;
            report(p);
        }
        if (cleared) return true;

        // The best-ranked of each small box of position, velocity and doors opened, so that
        // the beam does not fill with copies of one run; and no more than a share of the beam
        // in one 2 m cell, so that one corridor does not fill it while another way may be the
        // one that leads on.
        std::sort(ranked.begin(), ranked.end());
        std::set<std::tuple<int, int, int, int, std::uint32_t>> taken;
        std::map<std::tuple<int, int, std::uint32_t>, int> inCell;
        // Width 24 allows 6 runs per cell and width 64 allows 16; the floor of 2 keeps narrow
        // beams from being cut to one.
        const int perCell = std::max(2, width / 4);
        std::vector<int> nextFrom;
        std::vector<Segment> nextSegments;
        std::vector<Kept> next;
        for (const auto& [value, i] : ranked) {
            if (int(next.size()) >= width) break;
            const RunState& s = outcomes[i].end;
            // Floor keeps the boxes even across zero: x of -0.1 falls in box -1 and 0.1 in box 0,
            // where a plain cast would put both in 0.
            const auto box = std::make_tuple(int(std::floor(s.position.x / 0.4f)),
                                             int(std::floor(s.position.y / 0.4f)),
                                             int(std::floor(s.velocity.x / 1.0f)),
                                             int(std::floor(s.velocity.y / 1.0f)), s.opened);
            const auto cell = std::make_tuple(int(std::floor(s.position.x / 2.0f)),
                                              int(std::floor(s.position.y / 2.0f)), s.opened);
            if (inCell[cell] >= perCell || !taken.insert(box).second) continue;
            ++inCell[cell];
            // These indices still refer to the old beam, which is what the workers' saved points
            // match until advance has run.
            nextFrom.push_back(from[i]);
            nextSegments.push_back(segments[i]);
            next.push_back({timelineOf(i)});
        }
        // No live run is left to extend, so the pass ends without an error and the next width may
        // still succeed.
        if (next.empty()) break;
        if (!workers_.advance(nextFrom, nextSegments, error)) return false;
        beam = std::move(next);
    }
    return true;
}

}  // namespace solver
