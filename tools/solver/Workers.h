#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Control.h"
#include "StageSim.h"

namespace solver {

// A few frames of controls to try from a saved point of a run.
struct Segment {
    static constexpr int maxLength = 16;
    std::int32_t slot = 0;  // where its outcome goes (a candidate's index in the round)
    std::int32_t length = 0;
    Control controls[maxLength];
};

// Where a segment took the run. `played` counts its frames, and more when the reaction delay held
// the last control on; the extra frames repeat the last control.
struct SegmentOutcome {
    RunState end;
    std::int32_t played = 0;
    std::int32_t crashed = 0;
};

// The saved points of a run are processes: each beam entry is a copy of the simulator paused at
// its frame, and a candidate is a fork of it that plays one segment, writes its outcome into
// memory shared by all of them and ends. A candidate that is kept is played once more in a new
// fork, which stays as the next saved point. The parent's Box2D world and scene are copied on
// write, so no state is ever saved or restored by hand. At most `cores` candidates play at once
// (a semaphore in the shared memory); outcomes are gathered by slot, so they do not depend on
// which core finished first.
class Workers {
public:
    // `sim` is the opened stage; every saved point descends from its current frame.
    Workers(StageSim& sim, int cores, bool human);
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // False with a message when the processes cannot be set up.
    bool start(std::string& error);

    // Drops every saved point and makes one at the stage's first controllable frame.
    bool restart(std::string& error);
    std::size_t points() const { return points_.size(); }

    // Plays each segment from saved point `from[i]`; outcomes by slot.
    bool evaluate(const std::vector<int>& from, const std::vector<Segment>& segments,
                  std::vector<SegmentOutcome>& outcomes, std::string& error);
    // Makes the next saved points: point i is segment i played from saved point `from[i]`. The
    // old points end.
    bool advance(const std::vector<int>& from, const std::vector<Segment>& segments,
                 std::string& error);

    // Ends every saved point.
    void stop();

    // Plays a segment in this process (how every fork plays it).
    static SegmentOutcome play(StageSim& sim, const Segment& segment, bool human);

    // The memory every process of the search shares: the core count and the outcomes.
    struct Shared;

private:
    bool collect(std::size_t count, std::vector<int>& fds, std::string& error);

    StageSim& sim_;
    int cores_;
    bool human_;
    Shared* shared_ = nullptr;
    int listener_ = -1;
    std::string address_;
    std::vector<int> points_;  // a socket to each saved point's process
};

}  // namespace solver
