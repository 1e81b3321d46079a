#pragma once

#include <filesystem>
#include <string>
#include <vector>

// One replay of a committed run as the game plays it, drawn every frame on SDL's software
// renderer at 1280 × 720 (the headless backend), from the scene's load to the result menu a
// second after the run's last touch.
struct DrawnFlight {
    double loadMs = 0;     // the session's start and the scene's load, its preparation included
    double prepareMs = 0;  // making the scene's pictures, part of loadMs
    std::vector<double> frameMs;
    double slowestMs = -1;
    std::string slowestCause;  // "frame N: what it rasterised"
};

// Each flight is drawn this many times. A player feels the slowest frame, so the run holding the
// slowest frame is the flight's figure, and a frame over the budget in any run misses the goal.
constexpr int drawnRuns = 5;
constexpr double frameBudgetMs = 8.0;

// The drawn runs of one flight: the run with the slowest frame (its cause names the run, "run 2
// frame N: …") and every run's load and preparation.
struct DrawnRuns {
    DrawnFlight worst;
    std::vector<double> loadMs, prepareMs;
    void add(DrawnFlight run);
};

// False with `error` set when the scene or the run does not load.
bool flyDrawn(const std::string& scene, const std::filesystem::path& input, DrawnFlight& out,
              std::string& error);

double percentile(std::vector<double> values, double p);

std::filesystem::path sourceTree();

// A data path of this process's own under the temporary folder, so benchmarks run side by side
// (one game per data path) do not refuse each other.
std::filesystem::path benchDataDir(const std::string& use);
