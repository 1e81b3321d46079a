// Loaded into the game's own program (LD_PRELOAD) by the per-stage figures: stands in front of
// Box2D's world step, times every call and, when the process ends, writes the steps' total
// processor time in seconds and their count to the file SKYROTOR_STEP_TIMES names. The thread's
// processor time, not the wall clock, so that a busy machine that takes the processor away
// mid-step does not count against Box2D. The program is left
// as it is; only the calls into Box2D's shared library pass through here.
#include <box2d/box2d.h>
#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {

using RealStep = void (*)(b2World*, float, int32, int32);

RealStep realStep() {
    static const RealStep step =
        reinterpret_cast<RealStep>(dlsym(RTLD_NEXT, "_ZN7b2World4StepEfii"));
    return step;
}

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double stepSeconds = 0;
long stepCount = 0;

struct Report {
    ~Report() {
        const char* path = std::getenv("SKYROTOR_STEP_TIMES");
        if (!path) return;
        if (std::FILE* f = std::fopen(path, "w")) {
            std::fprintf(f, "%.9f %ld\n", stepSeconds, stepCount);
            std::fclose(f);
        }
    }
} report;

}  // namespace

void b2World::Step(float timeStep, int32 velocityIterations, int32 positionIterations) {
    const double start = threadSeconds();
    realStep()(this, timeStep, velocityIterations, positionIterations);
    stepSeconds += threadSeconds() - start;
    ++stepCount;
}
