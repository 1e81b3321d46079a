/*
 * Times the drawing of a frame in four Google Benchmark cases. Two build a made-up scene through
 * DrawnScene, which owns the engine, renderer and presenter: objects are added first, start hands
 * the scene to the engine and runs a few frames, then the timed loop calls frame. The other two
 * run Stage_3 through FlownStage, once flown to its end with each frame timed by hand, and once
 * waiting at the start. Setup stays outside the measured time.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "FlownStage.h"
#include "platform/ScenePresenter.h"
#include "platform/app/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

// Drawing only, on SDL's software renderer at 1280 × 720 (the headless backend): the frames
// carry no physics, so the time is the presenter's. The clock text changes every frame, as the
// run timer does.
namespace {

using namespace platform;

// Use it in one order: add objects with sprite, widget and canvas, call start once, then call
// frame as often as needed.
class DrawnScene {
public:
    DrawnScene()
        : engine_({FlownStage::sourceAssets(), std::filesystem::temp_directory_path()}),
          renderer_(createRenderer(RendererKind::Headless, 1280, 720, engine_.log())),
          presenter_(*renderer_) {
        engine_.log().setEchoToStderr(false);
        engine_.attachService<Renderer>(renderer_.get());
        engine_.setPresenter(&presenter_);
        scene_ = std::make_unique<Scene>(engine_, "Bench");
    }

    Scene& scene() { return *scene_; }
    Sprite& sprite(const char* art, Vec2 at, Vec2 size, int layer = 0) {
        SceneObject& o = scene_->createObject(art);
        o.setPosition({at.x, at.y, 0.0f});
        Sprite& s = o.addComponent<Sprite>();
        s.setSprite(art);
        s.setSize(size);
        s.setSortingLayer(layer);
        return s;
    }
    // The one anchor value goes to both anchors and to the origin, so a widget is placed from a
    // single point of its parent.
    UiRect& widget(SceneObject& canvas, Vec2 anchor, Vec2 offset, Vec2 size) {
        UiRect& r = canvas.createChild("Widget").addComponent<UiRect>();
        r.setAnchors(anchor, anchor);
        r.setOrigin(anchor);
        r.setOffset(offset);
        r.setSizeOffset(size);
        return r;
    }
    SceneObject& canvas() {
        SceneObject& o = scene_->createObject("Canvas");
        o.addComponent<Canvas>();
        return o;
    }

    // Moves the scene into the engine and leaves scene_ null, so scene, sprite and canvas cannot
    // be used afterwards. Only ownership moves, not the objects, so the pointers in spinning and
    // clock still refer to the same ones.
    void start() {
        engine_.setScene(std::move(scene_));
        for (int i = 0; i < 10; ++i) frame();  // art rasterised, caches warm
    }
    void frame() {
        // The angle is added per frame, not per second: at 3 degrees a full turn takes 120 frames,
        // whatever time step the engine is given.
        for (auto& [object, degrees] : spinning) object->setRotation(object->rotation() + degrees);
        // The count goes up by one a frame and wraps after 5999; tick 2345 reads 23.45. start uses
        // up the first ten ticks, so timed frames begin at tick 10.
        int hundredths = ticks_++ % 6000;
        if (clock)
            clock->setText(std::to_string(hundredths / 100) + "." +
                           std::to_string(hundredths % 100));
        engine_.frame(1.0f / 30.0f);
    }

    std::vector<std::pair<SceneObject*, float>> spinning;
    // Set by the first addText. While it is null, frame changes no text.
    UiText* clock = nullptr;

private:
    // Members are constructed in this order, which matters: the renderer takes the engine's log
    // and the presenter takes the renderer.
    Engine engine_;
    std::unique_ptr<Renderer> renderer_;
    ScenePresenter presenter_;
    std::unique_ptr<Scene> scene_;
    int ticks_ = 0;
};

// The first text added becomes the clock, so its string is replaced in the first frame; later
// texts stay as given. The box is 1.4 times the font size high, so size 72 gives 100.8.
void addText(DrawnScene& d, SceneObject& canvas, const char* text, Vec2 anchor, Vec2 offset,
             float size) {
    UiRect& r = d.widget(canvas, anchor, offset, {900, size * 1.4f});
    UiText& t = r.object().addComponent<UiText>();
    t.setText(text);
    t.setFontSize(size);
    if (!d.clock) d.clock = &t;
}

// Mixes still, flipped and turning sprites with a light, a line, particles and UI, so one frame
// covers all these kinds of component.
void BM_ShowcaseFrame(benchmark::State& state) {
    DrawnScene d;
    Camera& camera = d.scene().createObject("Camera").addComponent<Camera>();
    camera.setMain(true);
    const char* arts[] = {"Character", "Wall", "Star", "Button", "LightGlow", "ParticleDot"};
    // Six pictures 3 apart, from x = -7.5 to 7.5. Index 3, the button, is 1 high instead of 2.5.
    for (int i = 0; i < 6; ++i)
        d.sprite(arts[i], {-7.5f + i * 3.0f, 2.0f}, {2.5f, i == 3 ? 1.0f : 2.5f});
    for (int i = 0; i < 10; ++i) d.sprite("Wall", {-9.0f + i * 2.0f, -4.0f}, {2.0f, 2.0f});
    d.spinning.push_back({&d.sprite("Star", {0.0f, -1.5f}, {1.5f, 1.5f}).object(), 3.0f});
    d.sprite("Character", {4.0f, -1.5f}, {2.0f, 2.0f}).setFlipX(true);
    SceneObject& light = d.scene().createObject("Light");
    light.setPosition({-4.0f, -1.5f, 0.0f});
    light.addComponent<Light2D>().setSortingLayer(5);
    LineRenderer& line = d.scene().createObject("Line").addComponent<LineRenderer>();
    line.setPoint(0, {-8.0f, -2.8f, 0.0f});
    line.setPoint(1, {8.0f, -2.2f, 0.0f});
    SceneObject& sparks = d.scene().createObject("Sparks");
    sparks.setPosition({7.0f, -1.5f, 0.0f});
    ParticleEffect& fx = sparks.addComponent<ParticleEffect>();
    fx.setLooping(true);
    fx.setRate(60.0f);
    SceneObject& ui = d.canvas();
    addText(d, ui, "00.00", {0.5f, 1.0f}, {0, -20}, 72);
    UiRect& button = d.widget(ui, {0.5f, 0.0f}, {0, 40}, {400, 140});
    button.object().addComponent<UiImage>().setSprite("Button");
    button.object().addComponent<UiText>().setText("Play");
    d.start();
    // Only this loop is timed; the benchmark library leaves out what runs before it.
    for (auto _ : state) d.frame();
}
BENCHMARK(BM_ShowcaseFrame)->Unit(benchmark::kMillisecond);

// Laid out like a level: 62 still wall tiles, 12 stars, four turning bars and a slowly turning
// character, with a clock and three buttons on top.
void BM_StageFrame(benchmark::State& state) {
    DrawnScene d;
    SceneObject& cameraObject = d.scene().createObject("Camera");
    cameraObject.setPosition({0.0f, 4.0f, 0.0f});
    Camera& camera = cameraObject.addComponent<Camera>();
    camera.setMain(true);
    camera.setOrthographicSize(6.0f);
    // A floor, two walls and a ledge of tiles, most of them on screen.
    for (int i = 0; i < 30; ++i) d.sprite("Wall", {-15.0f + i, -1.0f}, {1.0f, 1.0f});
    for (int i = 0; i < 12; ++i) {
        d.sprite("Wall", {-11.0f, float(i)}, {1.0f, 1.0f});
        d.sprite("Wall", {11.0f, float(i)}, {1.0f, 1.0f});
    }
    for (int i = 0; i < 8; ++i) d.sprite("Wall", {2.0f + i, 5.0f}, {1.0f, 1.0f});
    for (int i = 0; i < 12; ++i) d.sprite("Star", {-8.0f + i * 1.5f, 8.0f}, {0.8f, 0.8f});
    for (int i = 0; i < 4; ++i)
        d.spinning.push_back(
            {&d.sprite("Wall", {-6.0f + i * 4.0f, 2.5f}, {2.5f, 0.4f}).object(), 4.0f});
    Sprite& character = d.sprite("Character", {0.0f, 1.0f}, {1.2f, 1.2f}, 2);
    d.spinning.push_back({&character.object(), 0.5f});
    SceneObject& pad = d.scene().createObject("PadLight");
    pad.setPosition({6.0f, 0.0f, 0.0f});
    Light2D& glow = pad.addComponent<Light2D>();
    glow.setRadius(1.5f);
    glow.setColor({0.4f, 0.8f, 1.0f, 1.0f});
    glow.setSortingLayer(3);
    ParticleEffect& dust = character.object().addComponent<ParticleEffect>();
    dust.setLooping(true);
    dust.setRate(20.0f);
    SceneObject& ui = d.canvas();
    addText(d, ui, "59.99", {0.5f, 1.0f}, {0, -20}, 64);
    for (int i = 0; i < 3; ++i) {
        // The buttons run leftwards, 140 apart, at offsets -20, -160 and -300. At 120 wide they
        // leave gaps of 20.
        UiRect& b = d.widget(ui, {1.0f, 1.0f}, {-20.0f - i * 140.0f, -20}, {120, 120});
        b.object().addComponent<UiImage>().setSprite("Button");
    }
    d.start();
    for (auto _ : state) d.frame();
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMillisecond);

// One iteration flies one whole run; the time shown is its mean frame, "slowest" its slowest.
void BM_Stage3Frame(benchmark::State& state) {
    FlownStage stage("Stage_3", FlownStage::sourceAssets(), true);
    double slowest = 0.0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (!stage.begin()) {
            // SkipWithError does not leave the function, so the return is needed to avoid flying a
            // stage that did not load.
            state.SkipWithError("Stage_3 or its flight did not load");
            return;
        }
        double run = 0.0;
        std::int64_t runFrames = 0;
        while (!stage.over()) {
            // Only frame lies between the clock readings, so begin, over and cleared do not count
            // towards the mean.
            auto start = std::chrono::steady_clock::now();
            stage.frame();
            double took =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            run += took;
            slowest = std::max(slowest, took);
            ++runFrames;
        }
        // A run of 600 frames in 3 s reports 5 ms. By contrast, slowest and frames gather over all
        // iterations.
        state.SetIterationTime(run / double(runFrames));
        frames += runFrames;
        // The flight must still reach the goal at this screen size, or the frames are not a run's.
        if (!stage.cleared()) {
            state.SkipWithError("the flight did not reach the goal");
            return;
        }
    }
    state.counters["frames"] = double(frames);
    state.counters["slowest_ms"] = slowest * 1e3;
}
// The iteration count is fixed because the reported time is one frame while the work is a whole
// run. Left to choose, the library would go by the small reported time and repeat the flight far
// too often.
BENCHMARK(BM_Stage3Frame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The same stage with nobody at the controls, after the start zoom has settled: the frame the
// character waits in at the start line, drawn over and over.
void BM_Stage3WaitingFrame(benchmark::State& state) {
    FlownStage stage("Stage_3", FlownStage::sourceAssets(), true);
    stage.withoutFlight();
    if (!stage.begin()) {
        state.SkipWithError("Stage_3 did not load");
        return;
    }
    // These frames run before the loop, so the zoom is not in the result. Here the library times
    // each frame itself.
    for (int i = 0; i < 90; ++i) stage.frame();
    for (auto _ : state) stage.frame();
}
BENCHMARK(BM_Stage3WaitingFrame)->Unit(benchmark::kMillisecond);

}  // namespace
