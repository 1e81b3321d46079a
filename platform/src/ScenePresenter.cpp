#include "platform/ScenePresenter.h"

#include <utility>

#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/AdOverlay.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/NoticeOverlay.h"
#include "platform/ui/UiGraphic.h"

namespace platform {

namespace {

// Stable and allocation-free; the lists hold a handful of items.
template <class T, class Less>
void insertionSort(std::vector<T*>& items, Less less) {
    for (std::size_t i = 1; i < items.size(); ++i)
        for (std::size_t j = i; j > 0 && less(items[j], items[j - 1]); --j)
            std::swap(items[j], items[j - 1]);
}

}  // namespace

void ScenePresenter::collect(Scene& scene) {
    if (scene.componentSetVersion() != allVersion_) {
        allCameras_.clear();
        allCanvases_.clear();
        // Hierarchy order, inactive objects included: the sorts below are stable, so ties keep it.
        for (const auto& root : scene.roots()) {
            root->visit(true, [&](const SceneObject& o) {
                for (const auto& c : o.components()) {
                    if (auto* camera = dynamic_cast<Camera*>(c.get()))
                        allCameras_.push_back(camera);
                    if (auto* canvas = dynamic_cast<Canvas*>(c.get()))
                        allCanvases_.push_back(canvas);
                }
                return true;
            });
        }
        allVersion_ = scene.componentSetVersion();
    }
    auto shows = [](const Component& c) {
        return c.enabled() && c.object().activeInHierarchy() && !c.object().isDestroyPending();
    };
    cameras_.clear();
    canvases_.clear();
    for (Camera* camera : allCameras_)
        if (shows(*camera)) cameras_.push_back(camera);
    // A canvas below another is drawn as part of it.
    for (Canvas* canvas : allCanvases_)
        if (shows(*canvas) && !canvas->parentCanvas()) canvases_.push_back(canvas);
    // Off-screen cameras first, so a screen camera may show what they rendered.
    insertionSort(cameras_, [](const Camera* a, const Camera* b) {
        bool aScreen = a->target() == nullptr, bScreen = b->target() == nullptr;
        if (aScreen != bScreen) return !aScreen;
        return a->order() < b->order();
    });
    insertionSort(canvases_, Canvas::drawsBefore);
}

RasterWork ScenePresenter::prepare(Scene& scene) {
    // What the last scene kept may serve this one too; what it does not use goes in time.
    renderer_.releasePrepared();
    std::vector<Camera*> cameras;
    std::vector<Drawable*> drawables;
    std::vector<Canvas*> canvases;
    for (const auto& root : scene.roots())
        root->visit(true, [&](const SceneObject& o) {
            if (o.isDestroyPending()) return true;
            for (const auto& c : o.components()) {
                if (auto* camera = dynamic_cast<Camera*>(c.get())) cameras.push_back(camera);
                if (auto* drawable = dynamic_cast<Drawable*>(c.get()))
                    drawables.push_back(drawable);
                if (auto* canvas = dynamic_cast<Canvas*>(c.get());
                    canvas && !canvas->parentCanvas())
                    canvases.push_back(canvas);
            }
            return true;
        });
    RasterWork work;
    for (const Camera* camera : cameras) {
        std::vector<float> sizes{camera->orthographicSize()};
        sizes.insert(sizes.end(), camera->plannedSizes().begin(), camera->plannedSizes().end());
        for (float size : sizes) {
            CameraView view = camera->view();
            view.halfHeight = size;
            work.add(renderer_.prepare(scene, view, [&](Painter& painter) {
                for (Drawable* d : drawables)
                    if (camera->showsLayer(d->object().layer())) d->prepare(painter);
            }));
        }
    }
    if (!canvases.empty()) {
        CameraView screen;
        screen.width = renderer_.width();
        screen.height = renderer_.height();
        work.add(renderer_.prepare(scene, screen, [&](Painter& painter) {
            for (Canvas* canvas : canvases) canvas->prepare(painter);
        }));
    }
    return work;
}

void ScenePresenter::present(Scene& scene) {
    collect(scene);
    renderer_.beginFrame();
    // What a widget covering the whole screen in an opaque colour hides (the start-up cover over
    // the menu) is left undrawn: the frame is the same, and its pictures need not be made yet.
    std::size_t firstCanvas = 0;
    const UiGraphic* cover = nullptr;
    for (std::size_t i = canvases_.size(); i-- > 0 && !cover;) {
        cover = canvases_[i]->lastScreenCover(renderer_.width(), renderer_.height());
        firstCanvas = i;
    }
    bool screenDrawn = false;
    for (Camera* camera : cameras_) {
        if (!camera->target()) {
            if (cover) continue;
            screenDrawn = true;
        }
        renderer_.renderCamera(*camera);
    }
    if (!screenDrawn && !cover) renderer_.clearScreen({0.0f, 0.0f, 0.0f, 1.0f});
    if (!canvases_.empty()) {
        if (cover) renderer_.useAssets(scene.context().assetsPath());
        Painter& painter = renderer_.screenPainter();
        for (std::size_t i = cover ? firstCanvas : 0; i < canvases_.size(); ++i)
            canvases_[i]->draw(painter, i == firstCanvas ? cover : nullptr);
    }
    if (overlay_) overlay_->draw(renderer_.screenPainter());
    if (notice_) notice_->draw(renderer_.screenPainter(), renderer_.width(), renderer_.height());
    renderer_.endFrame();
}

}  // namespace platform
