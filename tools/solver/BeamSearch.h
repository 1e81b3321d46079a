#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Control.h"
#include "ProgressField.h"
#include "StageSim.h"
#include "Workers.h"

namespace solver {

// The search: rounds of short control segments tried from every kept point of the run, the
// points ranked by how far the goal still is along the stage's free space (ProgressField), the
// best few kept, the rest dropped with the runs that died, stuck or ran out of time. A run that
// reaches the goal ends its pass: every run of a round is as old as the others, so none of
// the pass can reach it sooner. While no run of the pass has come closer for a few seconds of
// the game, the segments grow to two and then three times their length (every run at once, so
// they stay as old as each other): short moves that only rock a run against a balloon or in a
// corner give way to ones that carry it through. A second, wider pass follows (rarely more than a
// tenth of a second better; a third would cost as much again as both); the best clear wins.
class BeamSearch {
public:
    struct Settings {
        bool human = false;                  // held inputs, few stick travels, a reaction delay
        std::uint64_t seed = 1;              // the ranking's tie noise in passes after the first
        double seconds = 300;                // wall-clock budget
        std::vector<int> widths = {24, 64};  // the passes' beam widths, in order
    };

    struct Progress {
        double elapsed = 0;  // s
        int pass = 0, passes = 0, round = 0;
        std::int64_t frame = 0;
        bool cleared = false;
        float bestRemaining = 0;  // s, when cleared
        float bestDistance = 0;   // m, the closest any run came
        double candidatesPerSecond = 0;
    };

    struct Result {
        bool cleared = false;
        Timeline timeline;              // the best clear, else the run that came closest
        RunState end;                   // where it ends
        float bestDistance = 0;         // m
        double firstClearSeconds = -1;  // wall-clock time to the first clear
        std::int64_t candidates = 0;
        bool outOfTime = false;  // the budget ended the search
    };

    BeamSearch(StageSim& sim, Workers& workers, const ProgressField& field, Settings settings);

    // Runs every pass (or until the budget is spent); `report` hears each round.
    bool run(Result& result, std::string& error,
             const std::function<void(const Progress&)>& report);

    // The segments a kept point may try next; `stall` (0, 1, 2) lengthens them while the pass
    // makes no progress.
    std::vector<Segment> choices(int stall = 0) const;

private:
    float score(const RunState& s, int pass, std::size_t slot) const;
    bool pass(int index, int width, Result& result, std::string& error,
              const std::function<void(const Progress&)>& report);

    StageSim& sim_;
    Workers& workers_;
    const ProgressField& field_;
    Settings settings_;
    double started_ = 0;
};

}  // namespace solver
