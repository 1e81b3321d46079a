#include "StartupShare.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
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
    for (char** e = environ; *e; ++e) envText.push_back(*e);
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

void reportStartupShares() {
    const std::filesystem::path runs = sourceTree() / "tests" / "runs";
    std::vector<std::string> stages;
    for (const auto& entry : std::filesystem::directory_iterator(runs))
        if (entry.path().extension() == ".input" &&
            entry.path().stem().string().find('.') == std::string::npos)
            stages.push_back(entry.path().stem().string());
    std::sort(stages.begin(), stages.end());
    const std::string program = SKYROTOR_PROGRAM;
    const std::string dataDir =
        (std::filesystem::temp_directory_path() / "skyrotor-bench-startup").string();
    for (const std::string& stage : stages) {
        const std::vector<std::string> start = {program,    "--headless", "--scene",    stage,
                                                "--frames", "1",          "--data-dir", dataDir};
        const std::vector<std::string> flight = {program,      "--headless",
                                                 "--scene",    stage,
                                                 "--input",    (runs / (stage + ".input")).string(),
                                                 "--seconds",  "120",
                                                 "--data-dir", dataDir};
        std::vector<double> shares;
        for (int pair = 0; pair < 7; ++pair) {
            const double s = processSeconds(start), f = processSeconds(flight);
            if (s < 0 || f <= 0) {
                std::printf("startup_share_%s: the program failed\n", stage.c_str());
                break;
            }
            shares.push_back(s / f);
        }
        if (shares.empty()) continue;
        std::sort(shares.begin(), shares.end());
        std::printf("startup_share_%s %.3f\n", stage.c_str(), shares[shares.size() / 2]);
    }
}
