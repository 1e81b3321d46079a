/*
 * Draws one straight segment between two stored points, which are either world positions or
 * carried through the object's transform at draw time.
 */
#include "platform/render/LineRenderer.h"

#include "platform/render/Painter.h"
#include "platform/scene/SceneObject.h"

namespace platform {

void LineRenderer::describe(ComponentTypeBuilder<LineRenderer>& t) {
    t.field("start", &LineRenderer::start_)
        .field("end", &LineRenderer::end_)
        .field("width", &LineRenderer::width_)
        .field("color", &LineRenderer::color_)
        .field("worldSpace", &LineRenderer::worldSpace_);
    describeDrawOrder(t);
}

void LineRenderer::setPoint(int index, Vec3 position) {
    // Indices other than 0 and 1 change nothing, and the z of the position is dropped.
    if (index == 0) start_ = position.xy();
    if (index == 1) end_ = position.xy();
}

void LineRenderer::draw(Painter& painter) {
    if (width_ <= 0.0f || color_.a <= 0.0f) return;
    Vec2 a = worldSpace_ ? start_ : object().transformPoint(start_);
    Vec2 b = worldSpace_ ? end_ : object().transformPoint(end_);
    Vec2 mid = (a + b) * 0.5f;
    if (!painter.view().mayShow(mid, 0.5f * (Vec2::distance(a, b) + width_))) return;
    painter.drawLine(a, b, width_, color_);
}

void LineRenderer::prepare(Painter& painter) {
    if (width_ > 0.0f) painter.drawLine(start_, end_, width_, color_);
}

}  // namespace platform
