/*
 * Gives the rendering tests an engine, a headless renderer and a scene with one camera, all
 * working from a temporary folder of generated art. A test fills the scene, calls draw to hand it
 * to the engine and run a frame, then reads colours back from the screen. The scene changes owner
 * at the first draw, so tests reach it through the accessor, which works before and after.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/ScenePresenter.h"
#include "platform/app/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"

namespace rendertest {

using namespace platform;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// Lets a failed comparison print the colour's channels instead of its raw bytes.
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A headless renderer over an engine whose Assets/Art holds plain test art: "Red", "Green",
// "Blue" (filled squares) and "Halves" (left half red, right half blue). One camera, main, at
// the origin: with the default 200 × 100 screen and size 5, a metre is 10 pixels and the view
// spans x −10..10, y −5..5. Pixel coordinates in the helpers count from the top-left corner.
class RenderFixture : public ::testing::Test {
protected:
    static constexpr int screenWidth = 200;
    static constexpr int screenHeight = 100;

    RenderFixture() {
        std::filesystem::create_directories(root_ / "Assets" / "Art");
        std::filesystem::create_directories(root_ / "data");
        writeArt("Red", square("#ff0000"));
        writeArt("Green", square("#00ff00"));
        writeArt("Blue", square("#0000ff"));
        writeArt("Halves",
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 20 10\">"
                 "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#ff0000\"/>"
                 "<rect x=\"10\" y=\"0\" width=\"10\" height=\"10\" fill=\"#0000ff\"/></svg>");
        engine_ = std::make_unique<Engine>(Engine::Paths{root_ / "Assets", root_ / "data"});
        engine_->log().setEchoToStderr(false);
        engine_->log().startCapture();
        renderer_ =
            createRenderer(RendererKind::Headless, screenWidth, screenHeight, engine_->log());
        // The engine gets plain pointers to the renderer and the presenter, while the fixture
        // keeps ownership of both.
        engine_->attachService<Renderer>(renderer_.get());
        presenter_ = std::make_unique<ScenePresenter>(*renderer_);
        engine_->setPresenter(presenter_.get());
        scene_ = std::make_unique<Scene>(*engine_, "Test");
        SceneObject& cam = scene_->createObject("Camera");
        camera_ = &cam.addComponent<Camera>();
        camera_->setMain(true);
        camera_->setBackgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
    }
    ~RenderFixture() override {
        // The scene was built on the engine, and the engine points at the presenter and renderer,
        // so they go in that order. Left to member order, the presenter and renderer would be
        // destroyed before the engine.
        scene_.reset();
        engine_.reset();
        std::error_code ec;
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(root_, ec);
    }

    static std::string square(const char* colour) {
        return std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">") +
               "<rect width=\"10\" height=\"10\" fill=\"" + colour + "\"/></svg>";
    }
    void writeArt(const std::string& name, const std::string& svg) {
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement.
        std::ofstream(root_ / "Assets" / "Art" / (name + ".svg"), std::ios::binary) << svg;
    }

    // Makes the scene live (once) and runs one frame, which draws it.
    void draw() {
        // Moving empties the pointer, so later draws skip this and keep the same live scene.
        if (scene_) engine_->setScene(std::move(scene_));
        engine_->frame(1.0f / 30.0f);
    }
    Scene& scene() { return scene_ ? *scene_ : *engine_->scene(); }

    std::vector<std::uint8_t> screenPixels() {
        std::vector<std::uint8_t> pixels;
        // A test may have left another target active; the screen is selected for the read and the
        // earlier target put back.
        RenderTarget* previous = renderer_->activeTarget();
        renderer_->setActiveTarget(nullptr);
        EXPECT_TRUE(
            renderer_->readPixels(0, 0, screenWidth, screenHeight, PixelFormat::Rgb24, pixels));
        renderer_->setActiveTarget(previous);
        return pixels;
    }
    Rgb pixel(int x, int y) {
        std::vector<std::uint8_t> p = screenPixels();
        // Three bytes a pixel, rows from the top: pixel (100, 50) starts at (50 × 200 + 100) × 3 =
        // 30300.
        std::size_t i = (std::size_t(y) * screenWidth + std::size_t(x)) * 3;
        return {p[i], p[i + 1], p[i + 2]};
    }
    // Pixels of a box (top-left origin) that differ from the background.
    int litPixels(int x0, int y0, int x1, int y1) {
        std::vector<std::uint8_t> p = screenPixels();
        int lit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                std::size_t i = (std::size_t(y) * screenWidth + std::size_t(x)) * 3;
                // The channels are added as ints, so the sum cannot wrap: (20, 20, 20) gives 60
                // and is not counted, (21, 20, 20) is. The box excludes x1 and y1.
                if (p[i] + p[i + 1] + p[i + 2] > 60) ++lit;
            }
        return lit;
    }

    static std::filesystem::path makeRoot() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "skyrotor-render-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in the string itself. The failure is
        // recorded without returning, since a fatal assertion cannot be used in a function that
        // returns a value.
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "no temporary folder from " << pattern;
        return pattern;
    }

    // Initialised before the constructor body runs, so the folder exists when the first art is
    // written.
    std::filesystem::path root_ = makeRoot();
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<ScenePresenter> presenter_;
    std::unique_ptr<Scene> scene_;
    Camera* camera_ = nullptr;
};

}  // namespace rendertest
