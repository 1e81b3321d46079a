#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "SoakPlayer.h"

// A long headless run of the real game (the session the binary starts: its data path, log.txt,
// components, project settings and persistent owners) played by a SoakPlayer. The listed scenes
// take turns in visits of a few simulated minutes; the game's own scene changes (the next-stage
// button) are followed, and when the game quits (the menu's EXIT) it starts again in the menu on
// the same data path, as a player who tapped EXIT would start it. Every warning and error the log
// writes is a problem, and so is resident memory that grows after the warm-up.
class SoakRun {
public:
    static constexpr float frameSeconds = 1.0f / 30.0f;

    struct Options {
        std::vector<std::string> scenes;  // played in turn, from the first
        double minutes = 240.0;           // simulated
        std::uint64_t seed = 1;           // the player's and the game's
        std::filesystem::path assets;
        std::filesystem::path dataDir;  // made if missing
        int width = 1920;               // the screen, pixels
        int height = 1080;
        bool draw = false;  // draw every frame with the headless renderer
        // A visit of one scene lasts from 3/8 of this to this, simulated.
        double visitMinutes = 8.0;
        // The resident size and the heap in use of each scene over the last `warmupMinutes` may
        // exceed their values over as long a time after the warm-up by this share. Judged only
        // on runs of at least three times the warm-up.
        bool checkMemory = true;
        double warmupMinutes = 60.0;
        double allowedGrowth = 0.01;
        // Told a line of progress every `progressMinutes` simulated minutes (0: never).
        std::function<void(const std::string&)> progress;
        double progressMinutes = 30.0;
    };

    struct SceneFigures {
        std::int64_t frames = 0;
        std::int64_t pausedFrames = 0;  // frames with the time scale at 0
        int loads = 0;
        // What the stage's run did: resets after a death, a time over or a retry button, time
        // overs, and goals reached.
        int resets = 0;
        int timeOvers = 0;
        int goals = 0;
        // Memory while the scene is on, from the samples taken once a simulated minute: the
        // median over as long as the warm-up right after it, and over as long a time at the end
        // (0: no sample there). Each
        // scene is judged on its own, since a drawn stage holds several times the pictures of
        // the Sandbox. The heap in use (glibc's count) shows a leak that the resident size hides
        // while the allocator reuses pages it already has.
        long rssWarmKb = 0;
        long rssLastKb = 0;
        long heapWarmKb = 0;
        long heapLastKb = 0;
    };

    struct Figures {
        std::int64_t frames = 0;
        double wallSeconds = 0.0;
        // The scene's physical state once a simulated minute, hashed together: equal seeds give
        // equal traces.
        std::string trace;
        // Resident sizes, settled (see settledResidentKb).
        long rssStartKb = 0;  // after the first scene loaded
        long rssWarmKb = 0;   // at the end of the warm-up
        long rssEndKb = 0;
        long rssPeakKb = 0;  // of the samples
        std::map<std::string, SceneFigures> scenes;
        SoakPlayer::Counts input;
        std::vector<std::string> problems;  // the first few, each with its scene and frame
        int problemCount = 0;
        // Scenes the game's buttons load that are not shipped yet (stages after the last), with
        // how often: the game logs an error and stays where it is, as the README
        // says. Any other error is a problem.
        std::map<std::string, int> unshippedLoads;
        // Times the game asked to quit (the menu's EXIT); each time the game starts again.
        int quits = 0;
        // Screenshots the game captured (the showcase's capture button).
        int captures = 0;
    };

    explicit SoakRun(Options options);

    // 0 when the run was clean, 1 when it had a problem (or could not start).
    int run();
    const Figures& figures() const { return figures_; }

    // The resident size of this process (VmRSS of /proc/self/status), in KiB; 0 when unknown.
    // It counts the pages of the program and its libraries, read in the first time a path runs:
    // a run starts in the menu and makes one capture first, so that those of the menu and of a
    // capture's libraries are in from the start. Its anonymous part alone is too small a base:
    // the heap's placement of blocks on pages moves it by 1-3% with the heap in use flat.
    static long residentKb();
    // The same once the C heap has given back the free pages it can: the allocator keeps or
    // returns the buffers of a capture freed a moment ago as it likes, which alone moves the
    // resident size by more than a third, up or down, from one minute to the next.
    static long settledResidentKb();
    // Bytes allocated and not yet freed on the C heap, in KiB; 0 when the C library cannot say.
    static long heapInUseKb();
    // The scenes in assets/Scenes, by name, sorted.
    static std::vector<std::string> shippedScenes(const std::filesystem::path& assets);

private:
    struct Stage;

    struct Sample {
        std::int64_t minute;
        const SceneFigures* scene;  // the scene on, by its figures (a sample holds no heap)
        long rssKb;
        long heapKb;
    };

    void problem(std::string text);
    void judgeMemory(const std::vector<Sample>& samples, std::int64_t window);
    // The scene's name when `error` is the loader's "no such scene file" for a scene that is
    // not in the Assets; empty otherwise.
    std::string unshippedScene(const std::string& error) const;

    Options options_;
    Figures figures_;
};
