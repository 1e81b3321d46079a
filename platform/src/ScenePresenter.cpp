#include "platform/ScenePresenter.h"

#include <utility>

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"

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

void ScenePresenter::present(Scene& scene) {
    collect(scene);
    renderer_.beginFrame();
    bool screenDrawn = false;
    for (Camera* camera : cameras_) {
        if (!camera->target() && !screenDrawn) screenDrawn = true;
        renderer_.renderCamera(*camera);
    }
    if (!screenDrawn) renderer_.clearScreen({0.0f, 0.0f, 0.0f, 1.0f});
    if (!canvases_.empty()) {
        Painter& painter = renderer_.screenPainter();
        for (Canvas* canvas : canvases_) canvas->draw(painter);
    }
    renderer_.endFrame();
}

}  // namespace platform
