#include "StartupShare.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

std::filesystem::path sourceTree() {
    return std::filesystem::path(__FILE__).parent_path().parent_path();
}

}  // namespace

double processSeconds(std::vector<std::string> args, const std::vector<std::string>& extraEnv) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText(extraEnv);
    auto setHere = [&](std::string_view e) {
        for (const std::string& x : extraEnv)
            if (e.substr(0, e.find('=') + 1) == x.substr(0, x.find('=') + 1)) return true;
        return false;
    };
    for (char** e = environ; *e; ++e)
        if (!setHere(*e)) envText.push_back(*e);
    std::vector<char*> env;
    for (std::string& e : envText) env.push_back(e.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return -1.0;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    auto seconds = [](timeval t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

namespace {

// The seconds the last run spent in Box2D's steps, or a negative number.
double stepSeconds(const std::string& clockFile) {
    std::ifstream in(clockFile);
    double seconds = -1.0;
    long steps = 0;
    if (!(in >> seconds >> steps) || steps == 0) return -1.0;
    return seconds;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

void reportStartupShares() {
    const std::filesystem::path runs = sourceTree() / "tests" / "runs";
    std::vector<std::string> stages;
    // Each stage's own flight (Stage_1.input), not the solver's runs beside it.
    for (const auto& entry : std::filesystem::directory_iterator(runs))
        if (entry.path().extension() == ".input" &&
            entry.path().stem().string().find('.') == std::string::npos)
            stages.push_back(entry.path().stem().string());
    std::sort(stages.begin(), stages.end());
    const std::string program = SKYROTOR_PROGRAM;
    const auto temp = std::filesystem::temp_directory_path();
    const std::string dataDir = (temp / "skyrotor-bench-startup").string();
    const std::string clockFile = (temp / "skyrotor-bench-step-clock").string();
    const std::vector<std::string> clockEnv = {std::string("LD_PRELOAD=") + SKYROTOR_STEP_CLOCK,
                                               "SKYROTOR_STEP_CLOCK_FILE=" + clockFile};
    double worstShare = 0.0, worstProcess = 0.0;
    for (const std::string& stage : stages) {
        const std::vector<std::string> start = {program,    "--headless", "--scene",    stage,
                                                "--frames", "1",          "--data-dir", dataDir};
        const std::vector<std::string> flight = {program,      "--headless",
                                                 "--scene",    stage,
                                                 "--input",    (runs / (stage + ".input")).string(),
                                                 "--seconds",  "120",
                                                 "--data-dir", dataDir};
        std::vector<double> shares, overBox2d;
        for (int pair = 0; pair < 7; ++pair) {
            const double s = processSeconds(start, clockEnv);
            const double f = processSeconds(flight, clockEnv);
            const double steps = stepSeconds(clockFile);
            if (s < 0 || f <= 0 || steps <= 0) {
                std::printf("startup_share_%s: the program failed\n", stage.c_str());
                shares.clear();
                break;
            }
            shares.push_back(s / f);
            overBox2d.push_back(f / steps);
        }
        if (shares.empty()) continue;
        const double share = median(shares), process = median(overBox2d);
        worstShare = std::max(worstShare, share);
        worstProcess = std::max(worstProcess, process);
        std::printf("startup_share_%s %.3f\n", stage.c_str(), share);
        std::printf("process_vs_box2d_%s %.3f\n", stage.c_str(), process);
    }
    std::printf("startup_share_worst %.3f (goal 0.10)\n", worstShare);
    std::printf("process_vs_box2d_worst %.3f (goal 1.5)\n", worstProcess);
}
