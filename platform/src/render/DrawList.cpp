#include "platform/render/DrawList.h"

#include <algorithm>

#include "platform/render/Drawable.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace platform {

void DrawList::collect(const Scene& scene, int cullingMask) {
    items_.clear();
    for (const auto& root : scene.roots()) {
        root->visit(false, [&](const SceneObject& o) {
            if (o.isDestroyPending()) return true;
            if (!((unsigned(cullingMask) >> unsigned(o.layer())) & 1u)) return true;
            for (const auto& c : o.components())
                if (auto* d = dynamic_cast<Drawable*>(c.get()); d && d->enabled())
                    items_.push_back(d);
            return true;
        });
    }
    std::sort(items_.begin(), items_.end(), [](const Drawable* a, const Drawable* b) {
        if (a->sortingLayer() != b->sortingLayer()) return a->sortingLayer() < b->sortingLayer();
        if (a->orderInLayer() != b->orderInLayer()) return a->orderInLayer() < b->orderInLayer();
        return a->creationIndex() < b->creationIndex();
    });
}

}  // namespace platform
