#include "platform/render/DrawList.h"

#include <algorithm>

#include "platform/render/CameraView.h"
#include "platform/render/Drawable.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace platform {

void DrawList::collect(const Scene& scene, int cullingMask, const CameraView& view) {
    if (scene.componentSetVersion() != allVersion_) {
        all_.clear();
        for (Component* c : scene.components())
            if (auto* d = dynamic_cast<Drawable*>(c)) all_.push_back(d);
        allVersion_ = scene.componentSetVersion();
    }
    // Culling first: a long stage keeps most of its drawables off the screen, and sorting them
    // would cost more than drawing the rest.
    items_.clear();
    for (Drawable* d : all_) {
        const SceneObject& o = d->object();
        if (!d->enabled() || !o.activeInHierarchy() || o.isDestroyPending()) continue;
        if (!((unsigned(cullingMask) >> unsigned(o.layer())) & 1u)) continue;
        if (d->mayShow(view)) items_.push_back(d);
    }
    std::sort(items_.begin(), items_.end(), [](const Drawable* a, const Drawable* b) {
        if (a->sortingLayer() != b->sortingLayer()) return a->sortingLayer() < b->sortingLayer();
        if (a->orderInLayer() != b->orderInLayer()) return a->orderInLayer() < b->orderInLayer();
        return a->creationIndex() < b->creationIndex();
    });
}

}  // namespace platform
