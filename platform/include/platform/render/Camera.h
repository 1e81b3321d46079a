#pragma once

#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"
#include "platform/render/CameraView.h"
#include "platform/render/RenderTarget.h"
#include "platform/scene/ComponentType.h"

namespace platform {

class Scene;

// An orthographic camera that looks along the view axis from its scene object's position (the
// object's rotation is not used: views stay upright). It shows `orthographicSize` metres above
// and below its centre; the width follows the output's aspect. It renders into its render
// target when one is set, else into the screen.
//
// Scene fields: "orthographicSize" (metres, half the view's height; default 5),
// "backgroundColor" (Color), "main" (bool: this is the main camera), "order" (int: screen cameras
// render in rising order, later ones over earlier ones), "cullingMask" (int: bit n shows layer n;
// default -1, every layer).
//
// The conversions use the output the camera renders to: its target's size, else the screen's
// (see screenSize in Renderer.h). Allowed in any hook or callback.
class Camera : public Component {
public:
    static void describe(ComponentTypeBuilder<Camera>& t);

    float orthographicSize() const { return orthographicSize_; }
    // Sizes below 0.001 m are taken as 0.001.
    void setOrthographicSize(float metres);
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(Color color) { backgroundColor_ = color; }
    bool isMain() const { return main_; }
    void setMain(bool main) { main_ = main; }
    int order() const { return order_; }
    void setOrder(int order) { order_ = order; }
    int cullingMask() const { return cullingMask_; }
    void setCullingMask(int mask) { cullingMask_ = mask; }
    bool showsLayer(int layer) const { return (unsigned(cullingMask_) >> unsigned(layer)) & 1u; }

    // Orthographic sizes the camera will be set to besides the one it has (the ends of a zoom
    // that code runs): when its scene loads, the art is made for these too (see
    // ScenePresenter::prepare). Sizes in between are drawn stretched from the nearest. Plan
    // them in onCreate, before the scene's first frame.
    void planSize(float metres);
    const std::vector<float>& plannedSizes() const { return plannedSizes_; }

    // Null for the screen. The camera does not own its target; a destroyed target reads as null.
    RenderTarget* target() const { return target_.get(); }
    void setTarget(RenderTarget* target) { target_ = target; }

    // The size in pixels of what the camera renders to.
    int outputWidth() const;
    int outputHeight() const;
    // The camera's view of its own output, or of an output of another size.
    CameraView view() const;
    CameraView viewFor(int outputWidth, int outputHeight) const;

    // Viewport: 0..1 over the view from the bottom-left corner; z passes through unchanged.
    Vec3 worldToViewportPoint(Vec3 world) const;
    Vec3 viewportToWorldPoint(Vec3 viewport) const;
    // Screen: output pixels from the bottom-left corner, the convention of touches.
    Vec2 worldToScreenPoint(Vec3 world) const;
    Vec3 screenToWorldPoint(Vec2 screen) const;
    // The visibility rule: the point's viewport coordinates both within 0 and 1, bounds included.
    bool isVisible(Vec3 world) const;

    // The main camera of a scene: the first enabled camera on an active object flagged main, in
    // hierarchy order; else the camera on the object tagged "MainCamera"; else null.
    static Camera* findMain(const Scene& scene);

private:
    float orthographicSize_ = 5.0f;
    Color backgroundColor_{0.19f, 0.30f, 0.47f, 1.0f};
    bool main_ = false;
    int order_ = 0;
    int cullingMask_ = -1;
    Ref<RenderTarget> target_;
    std::vector<float> plannedSizes_;
};

}  // namespace platform
