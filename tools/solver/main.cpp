// skyrotor_solve: finds a run through a stage in the headless simulator and writes it as an
// input script (see SolveOptions.h for the command line, docs/stages.md for how it is used).

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "BeamSearch.h"
#include "Clear.h"
#include "PlayerControl.h"
#include "ProgressField.h"
#include "SolveOptions.h"
#include "StageSim.h"
#include "Workers.h"
#include "host/AppPaths.h"
#include "platform/physics/CircleCollider.h"
#include "platform/scene/Scene.h"

namespace {

std::string secondsText(double s) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", s);
    return buffer;
}

// The character's radius, for the clearance the free-space path keeps from walls.
float characterRadius(const PlayerControl& player) {
    const auto* circle = player.object().getComponent<platform::CircleCollider>();
    // Without a circle collider the path falls back to a clearance of 0.5.
    if (!circle) return 0.5f;
    const platform::Vec3 s = player.object().lossyScale();
    // The larger axis decides, and abs covers a mirrored object: radius 0.4 at scale (-2, 1) gives
    // 0.8.
    return circle->radius() * std::max(std::abs(s.x), std::abs(s.y));
}

// Plays the found run again from the first controllable frame; the state it ends in.
solver::RunState replay(solver::StageSim& sim, const solver::Timeline& timeline) {
    // The simulator must still stand on the frame the search started from. It does after the
    // workers have played, because they step forked copies. An empty timeline returns this state
    // unchanged.
    solver::RunState s = sim.state();
    for (solver::Control c : timeline.controls()) {
        sim.step(c);
        s = sim.state();
        // Controls left over after the run has ended are not played, so the end state keeps the
        // frame on which the phase changed.
        if (s.phase != solver::RunState::Phase::Flying) break;
    }
    return s;
}

std::string scriptText(const solver::SolveOptions& o, const solver::Timeline& timeline,
                       const solver::RunState& end, bool cleared) {
    // The replay command runs 30 frames past the end: a run ending at frame 600 is given --frames
    // 630, while the script below is asked for with 601.
    const std::int64_t frames = end.frame + 30;
    std::string head = "# " + o.scene + ": " + (o.human ? "human-mode" : "solver") + " run, seed " +
                       std::to_string(o.seed) + ", ";
    head += cleared ? "goal at frame " + std::to_string(end.frame) + " with " +
                          secondsText(end.remaining) + " s left"
                    : "not cleared, closest at frame " + std::to_string(end.frame);
    head += "; replay with\n#   skyrotor --headless ";
    // A scene file, when given, takes the place of the scene name in the command.
    head += o.sceneFile.empty() ? "--scene " + o.scene : "--scene-file " + o.sceneFile.string();
    head += " --seed " + std::to_string(o.seed) + " --frames " + std::to_string(frames) +
            " --input " + o.out.string() + "\n";
    return head + timeline.script(end.frame + 1).toText();
}

// Writes beside the target and then renames, so a failed write leaves an earlier script as it was.
// The temporary file is in the same folder because a rename cannot cross file systems.
bool writeFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
    const std::filesystem::path temp = path.string() + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Buffered output may fail only when it is flushed, so the check has to come after this.
        out.flush();
        if (!out) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = "cannot write " + path.string() + ": " + ec.message();
        // The message is already built, so reusing ec here loses nothing; a failure to remove the
        // file is not reported.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

// Removes the folder on every return from main. The error_code overload keeps the destructor from
// throwing, and an empty path means no folder was made.
struct TempDir {
    std::filesystem::path path;
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

// Exits with 2 when the arguments or the scene cannot be used, 1 when a later step fails or the
// run does not reach the goal, and 0 when it does.
int main(int argc, char** argv) {
    solver::SolveOptions options;
    std::string error;
    if (!solver::SolveOptions::parse({argv + 1, argv + argc}, options, error)) {
        std::fprintf(stderr, "skyrotor_solve: %s\n%s", error.c_str(),
                     solver::SolveOptions::usage());
        return 2;
    }
    if (!options.sceneFile.empty() && !std::filesystem::is_regular_file(options.sceneFile)) {
        std::fprintf(stderr, "skyrotor_solve: %s: no such scene file\n",
                     options.sceneFile.string().c_str());
        return 2;
    }

    // Declared before the simulator and the workers, so it is destroyed after them and the folder
    // outlasts their use of it. Forked points leave through _exit, which runs no destructors;
    // otherwise the first one to end would delete the folder for all.
    TempDir data;
    std::string pattern =
        (std::filesystem::temp_directory_path() / "skyrotor-solve-XXXXXX").string();
    // mkdtemp replaces the X's in pattern itself, so the string holds the real name only after
    // this call.
    if (!::mkdtemp(pattern.data())) {
        std::fprintf(stderr, "skyrotor_solve: cannot make a data folder under %s\n",
                     std::filesystem::temp_directory_path().string().c_str());
        return 1;
    }
    data.path = pattern;

    solver::StageSim sim;
    const auto assets = host::findAssets(host::executablePath(argv[0]));
    if (!sim.open(options.scene, options.sceneFile, options.seed, assets, data.path, error)) {
        std::fprintf(stderr, "skyrotor_solve: %s: %s\n", options.scene.c_str(), error.c_str());
        return 2;
    }
    solver::ProgressField field;
    const Clear* goal = sim.scene().findComponent<Clear>();
    field.build(sim.scene(), goal->object(), characterRadius(sim.player()), sim.doors());
    // Only a notice: the search runs all the same.
    if (field.distance(sim.state().position) >= solver::ProgressField::walledOff)
        std::printf("%s: no free path from the start to the goal; searching anyway\n",
                    options.scene.c_str());

    solver::Workers workers(sim, options.cores, options.human);
    if (!workers.start(error)) {
        std::fprintf(stderr, "skyrotor_solve: %s\n", error.c_str());
        return 1;
    }
    solver::BeamSearch::Settings settings;
    settings.human = options.human;
    settings.seed = options.seed;
    settings.seconds = options.minutes * 60;
    settings.widths = options.beams;
    solver::BeamSearch search(sim, workers, field, settings);
    solver::BeamSearch::Result result;
    const bool ran = search.run(result, error, [&](const solver::BeamSearch::Progress& p) {
        std::printf("%7.1f s  pass %d/%d round %3d frame %5lld  ", p.elapsed, p.pass, p.passes,
                    p.round, static_cast<long long>(p.frame));
        if (p.cleared)
            std::printf("best %6.2f s left", double(p.bestRemaining));
        else
            std::printf("best %6.2f m to go", double(p.bestDistance));
        std::printf("  %8.0f candidates/s\n", p.candidatesPerSecond);
        // Into a pipe or a file stdout is fully buffered, so without the flush progress would
        // appear late and in blocks.
        std::fflush(stdout);
    });
    // Comes before the check of ran, so the points end whether or not the search succeeded.
    workers.stop();
    if (!ran) {
        std::fprintf(stderr, "skyrotor_solve: %s\n", error.c_str());
        return 1;
    }

    // The run is played once more here, from the same frame, as the replay will play it.
    const solver::RunState end = replay(sim, result.timeline);
    const bool cleared = end.phase == solver::RunState::Phase::Goal;
    // Compared exactly, floating-point time included: the replay must repeat the search's result,
    // and even a small difference means the script could end elsewhere. Nothing is written in that
    // case.
    if (cleared != result.cleared || end.frame != result.end.frame ||
        end.remaining != result.end.remaining) {
        std::fprintf(stderr, "skyrotor_solve: the run found does not play the same again\n");
        return 1;
    }
    // A run that was not cleared is written too, as the closest attempt; the header and the exit
    // status tell the two apart.
    if (!writeFile(options.out, scriptText(options, result.timeline, end, cleared), error)) {
        std::fprintf(stderr, "skyrotor_solve: %s\n", error.c_str());
        return 1;
    }
    if (cleared)
        std::printf(
            "%s: cleared at frame %lld with %s s left; first clear after %.1f s; %lld "
            "candidates\n",
            options.scene.c_str(), static_cast<long long>(end.frame),
            secondsText(end.remaining).c_str(), result.firstClearSeconds,
            static_cast<long long>(result.candidates));
    else
        std::printf("%s: not cleared%s; closest %.2f m from the goal at frame %lld\n",
                    options.scene.c_str(), result.outOfTime ? " in the budget" : "",
                    double(result.bestDistance), static_cast<long long>(end.frame));
    return cleared ? 0 : 1;
}
