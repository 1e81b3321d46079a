/*
 * Runs the game's program as a child process and takes its processor time from the usage the
 * kernel reports when it ends. runWithStepClock preloads the step clock into that child and gets
 * the Box2D time back through a text file. reportStartupShares pairs one-frame starts with whole
 * flights, then reduces them to a median per stage and the worst over the stages. Failures travel
 * as negative numbers, so a caller must test the sign before it divides.
 */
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

#include "DrawnFlight.h"

extern char** environ;

// The first argument must be the program's path, because posix_spawn does not search PATH. The
// arguments come by value since argv needs writable pointers into them.
double processSeconds(std::vector<std::string> args, const std::vector<std::string>& extraEnv) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText(extraEnv);
    // Compares names up to and including the '=', so LD_PRELOAD=a is replaced by LD_PRELOAD=b
    // while a longer name that merely begins the same is kept. Without this the child would get
    // two entries of one name.
    auto setHere = [&](std::string_view e) {
        for (const std::string& x : extraEnv)
            if (e.substr(0, e.find('=') + 1) == x.substr(0, x.find('=') + 1)) return true;
        return false;
    };
    for (char** e = environ; *e; ++e)
        if (!setHere(*e)) envText.push_back(*e);
    // Pointers are taken only once envText has stopped growing, as a later push_back could move
    // the strings and leave them dangling.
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
    // wait4 gives the usage of this child, where getrusage for children would add up the earlier
    // runs too. Death by a signal counts as failure, like a nonzero exit code.
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    auto seconds = [](timeval t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

StepTimedRun runWithStepClock(const std::vector<std::string>& args) {
    const std::string clockFile = benchDataDir("steps").string() + ".txt";
    // Removed first, so that a run that writes no totals cannot be credited with those of the run
    // before.
    std::filesystem::remove(clockFile);
    StepTimedRun run;
    run.processSeconds = processSeconds(args, {"LD_PRELOAD=" + std::string(SKYROTOR_STEP_CLOCK),
                                               "SKYROTOR_STEP_CLOCK_FILE=" + clockFile});
    std::ifstream in(clockFile);
    double seconds = 0;
    long steps = 0;
    // Both numbers must read and at least one step be counted; otherwise stepSeconds stays at -1
    // and overSteps() reports the failure.
    if (in >> seconds >> steps && steps > 0) run.stepSeconds = seconds;
    return run;
}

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
    const std::string dataDir = benchDataDir("startup").string();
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
            // Both with the step clock loaded, so that the share compares like with like.
            const double s = runWithStepClock(start).processSeconds;
            const StepTimedRun f = runWithStepClock(flight);
            // The start needs only its process time, whereas the flight needs its steps as well.
            // Passing this test also means f.processSeconds is above zero for the division below.
            if (s < 0 || f.overSteps() < 0) {
                std::printf("startup_share_%s: the program failed\n", stage.c_str());
                // Drops the pairs already measured, so the stage prints no figures and enters
                // neither worst value.
                shares.clear();
                break;
            }
            // A start of 0.05 s against a flight of 1 s gives a share of 0.05, half the goal
            // printed at the end.
            shares.push_back(s / f.processSeconds);
            overBox2d.push_back(f.overSteps());
        }
        if (shares.empty()) continue;
        const double share = percentile(shares, 0.5), process = percentile(overBox2d, 0.5);
        worstShare = std::max(worstShare, share);
        worstProcess = std::max(worstProcess, process);
        std::printf("startup_share_%s %.3f\n", stage.c_str(), share);
        std::printf("process_vs_box2d_%s %.3f\n", stage.c_str(), process);
    }
    std::printf("startup_share_worst %.3f (goal 0.10)\n", worstShare);
    std::printf("process_vs_box2d_worst %.3f (goal %.1f)\n", worstProcess, processGoal);
}
