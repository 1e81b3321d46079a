/*
 * Loads each JSON scene of the assets in a harness of its own, reads its sound sources' volumes,
 * steps two frames at volume 5 and reads them again. The two readings are matched by the source's
 * address, so both must come from the same loaded scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "DataManager.h"
#include "platform/audio/SoundSource.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "support/Harness.h"

namespace {

std::map<const platform::SoundSource*, std::string> sources(const platform::Scene& scene) {
    std::map<const platform::SoundSource*, std::string> out;
    for (const auto& root : scene.roots())
        for (const platform::SoundSource* s :
             root->getComponentsInChildren<platform::SoundSource>(true))
            out[s] = s->object().path();
    return out;
}

// At volume 5 a source that its components scale when the scene starts plays at half its
// scene value; one that two components scale would play at a quarter.
TEST(ShippedScenes, EverySoundSourceTakesTheVolumeSettingOnceAtMost) {
    for (const auto& entry :
         std::filesystem::directory_iterator(support::Harness::assetsDir() / "Scenes")) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        support::Harness h;
        ASSERT_TRUE(h.loadScene(name)) << h.lastError();
        ASSERT_TRUE(DataManager::Instance());
        // Set after the load but before the first step, so the volumes read next are still the
        // scene's own.
        DataManager::Instance()->dataSetting.Volume = 5;
        std::map<const platform::SoundSource*, float> before;
        for (const auto& [source, path] : sources(*h.scene())) before[source] = source->volume();
        h.step(2);
        for (const auto& [source, path] : sources(*h.scene())) {
            auto it = before.find(source);
            // A source that first appears during the two frames has no earlier volume to compare
            // with.
            if (it == before.end()) continue;
            const float was = it->second;
            const float is = source->volume();
            // A source at 0.8 may stay at 0.8 or drop to 0.4; scaled twice it would be at 0.2 and
            // match neither.
            EXPECT_TRUE(std::abs(is - was) < 1e-6f || std::abs(is - was * 0.5f) < 1e-6f)
                << path << ": " << was << " in the scene, " << is << " at volume 5";
        }
    }
}

}  // namespace
