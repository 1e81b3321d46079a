/*
 * Maps points between the world and a camera's output, and finds the scene's main camera. Output
 * size comes from the render target if there is one, otherwise from the screen. Each conversion
 * builds a new CameraView through view() and viewFor(), so it follows the current position, size
 * and output with nothing to invalidate.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/app/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace platform {

void Camera::describe(ComponentTypeBuilder<Camera>& t) {
    t.field("orthographicSize", &Camera::orthographicSize_)
        .field("backgroundColor", &Camera::backgroundColor_)
        .field("main", &Camera::main_)
        .field("order", &Camera::order_)
        .field("cullingMask", &Camera::cullingMask_);
}

void Camera::setOrthographicSize(float metres) {
    orthographicSize_ = std::max(metres, 0.001f);
}

void Camera::planSize(float metres) {
    // Clamped before the search, as setOrthographicSize() does, so planning 0 and then -1 stores
    // 0.001 once.
    metres = std::max(metres, 0.001f);
    if (std::find(plannedSizes_.begin(), plannedSizes_.end(), metres) == plannedSizes_.end())
        plannedSizes_.push_back(metres);
}

int Camera::outputWidth() const {
    if (RenderTarget* t = target()) return t->width();
    int w = 0, h = 0;
    screenSize(engine(), w, h);
    return w;
}

int Camera::outputHeight() const {
    if (RenderTarget* t = target()) return t->height();
    int w = 0, h = 0;
    screenSize(engine(), w, h);
    return h;
}

CameraView Camera::view() const {
    if (RenderTarget* t = target()) return viewFor(t->width(), t->height());
    int w = 0, h = 0;
    screenSize(engine(), w, h);
    return viewFor(w, h);
}

CameraView Camera::viewFor(int outputWidth, int outputHeight) const {
    CameraView v;
    v.centre = object().position().xy();
    // A size set straight through the registry (an animation) may be out of range.
    v.halfHeight = std::max(orthographicSize_, 0.001f);
    // An output of 0 by 0 counts as 1 by 1, which keeps zero out of the view's arithmetic.
    v.width = std::max(outputWidth, 1);
    v.height = std::max(outputHeight, 1);
    return v;
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    // The world z passes through unchanged, so viewportToWorldPoint() can give it back.
    return Vec3(view().worldToViewport(world.xy()), world.z);
}

Vec3 Camera::viewportToWorldPoint(Vec3 viewport) const {
    return Vec3(view().viewportToWorld(viewport.xy()), viewport.z);
}

Vec2 Camera::worldToScreenPoint(Vec3 world) const {
    return view().worldToPixel(world.xy());
}

Vec3 Camera::screenToWorldPoint(Vec2 screen) const {
    // A screen point carries no depth, so the result lies at z = 0.
    return Vec3(view().pixelToWorld(screen), 0.0f);
}

bool Camera::isVisible(Vec3 world) const {
    return CameraView::isInsideViewport(view().worldToViewport(world.xy()));
}

// Returns the first enabled camera marked main, taking roots in scene order and skipping objects
// about to be destroyed. Failing that it falls back to the tag, and returns null if neither gives
// a camera.
Camera* Camera::findMain(const Scene& scene) {
    Camera* found = nullptr;
    for (const auto& root : scene.roots()) {
        root->visit(false, [&](const SceneObject& o) {
            if (o.isDestroyPending()) return true;
            Camera* c = o.getComponent<Camera>();
            if (c && c->isMain() && c->enabled()) {
                found = c;
                // Returning false ends the walk, so a later main camera can't replace this one.
                return false;
            }
            return true;
        });
        if (found) return found;
    }
    // The tag alone decides here: the camera's main and enabled flags aren't asked, and a tagged
    // object without a camera gives null.
    if (SceneObject* tagged = scene.findWithTag("MainCamera"))
        return tagged->getComponent<Camera>();
    return nullptr;
}

}  // namespace platform
