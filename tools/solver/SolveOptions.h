#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace solver {

// The solver's command line:
//   skyrotor_solve SCENE OUT.input [--scene-file PATH] [--minutes M] [--cores N] [--seed S]
//                  [--beam W,W...] [--human]
struct SolveOptions {
    std::string scene;
    std::filesystem::path out;
    std::filesystem::path sceneFile;  // empty: Assets/Scenes/<scene>.json
    double minutes = 5;
    int cores = 4;
    std::uint64_t seed = 1;
    bool human = false;
    std::vector<int> beams = {24, 64};  // the passes' beam widths

    // False with a message on a mistake.
    static bool parse(const std::vector<std::string>& args, SolveOptions& out, std::string& error);
    static const char* usage();
};

}  // namespace solver
