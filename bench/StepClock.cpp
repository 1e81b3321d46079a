// Loaded into the game's program by the benchmark (LD_PRELOAD) to time its Box2D steps: this
// b2World::Step stands in for the library's, times the real one on the thread's processor clock
// and, when the program ends, writes the total seconds and the count of steps to
// $SKYROTOR_STEP_CLOCK_FILE. The thread's processor time, not the wall clock, so that a busy
// machine that takes the processor away mid-step does not count against Box2D.
#include <box2d/box2d.h>
#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {

double stepSeconds = 0.0;
long steps = 0;

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

__attribute__((destructor)) void writeTotal() {
    const char* file = std::getenv("SKYROTOR_STEP_CLOCK_FILE");
    if (!file) return;
    if (std::FILE* out = std::fopen(file, "w")) {
        std::fprintf(out, "%.9f %ld\n", stepSeconds, steps);
        std::fclose(out);
    }
}

}  // namespace

void b2World::Step(float timeStep, int32 velocityIterations, int32 positionIterations) {
    using Real = void (*)(b2World*, float, int32, int32);
    static const Real real = [] {
        void* found = dlsym(RTLD_NEXT, "_ZN7b2World4StepEfii");
        if (!found) std::abort();
        Real r;
        static_assert(sizeof r == sizeof found);
        __builtin_memcpy(&r, &found, sizeof r);
        return r;
    }();
    const double start = threadSeconds();
    real(this, timeStep, velocityIterations, positionIterations);
    stepSeconds += threadSeconds() - start;
    ++steps;
}
