#pragma once

#include "platform/app/Engine.h"
#include "platform/core/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

// The one live instance of a manager that outlives scene loads (DataManager, adManager). The
// first one created holds it, and its object is carried across loads; any later one, such as
// the copy placed in the next scene, destroys its own object.
template <class T>
class PersistentInstance {
public:
    // Null when there is none, or it was destroyed.
    static T* get() { return held().get(); }

    // From T's onCreate.
    static void claim(T& self) {
        if (get()) {
            self.scene().destroy(self.object());
            return;
        }
        held() = &self;
        self.engine().keepAcrossLoads(self.object());
    }

private:
    static platform::Ref<T>& held() {
        static platform::Ref<T> instance;
        return instance;
    }
};
