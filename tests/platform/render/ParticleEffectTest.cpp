/*
 * Runs particle effects through whole engine frames and checks their random numbers, emission, end
 * of life and self-destruction. The first two tests build a scene by hand, hand it to the harness
 * and step it, keeping a plain reference to the effect that the scene owns. The last loads a
 * template from a temporary folder and drives its own engine.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "support/PlatformHarness.h"

namespace {

using namespace platform;

// The rate is zeroed so that the burst is the only source of particles unless a test sets a rate
// afterwards.
ParticleEffect& addEffect(Scene& scene, int burst, float lifetime) {
    SceneObject& o = scene.createObject("Effect");
    ParticleEffect& e = o.addComponent<ParticleEffect>();
    e.setBurst(burst);
    e.setRate(0.0f);
    e.setLifetime(lifetime);
    return e;
}

std::vector<ParticleEffect::Particle> runBurst(std::uint64_t seed) {
    support::PlatformHarness harness({seed});
    auto scene = std::make_unique<Scene>(harness.engine(), "Test");
    ParticleEffect& e = addEffect(*scene, 5, 2.0f);
    harness.engine().setScene(std::move(scene));
    harness.step(10);
    // The particles are returned by value, copied before the harness and the scene that owns the
    // effect are destroyed.
    return e.particles();
}

TEST(ParticleEffect, TheSameSeedGivesTheSameParticles) {
    auto a = runBurst(7), b = runBurst(7), c = runBurst(8);
    ASSERT_EQ(a.size(), 5u);
    ASSERT_EQ(b.size(), 5u);
    bool allSame = true, anyDifferent = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        allSame = allSame && a[i].position == b[i].position && a[i].velocity == b[i].velocity;
        anyDifferent = anyDifferent || !(a[i].position == c[i].position);
    }
    EXPECT_TRUE(allSame);
    EXPECT_TRUE(anyDifferent);
}

TEST(ParticleEffect, EmitsAtItsRateForItsDurationThenEnds) {
    support::PlatformHarness harness({1, 0.1f});
    auto scene = std::make_unique<Scene>(harness.engine(), "Test");
    ParticleEffect& e = addEffect(*scene, 3, 0.5f);
    e.setRate(20.0f);  // two per 0.1 s frame for the 1 s duration
    harness.engine().setScene(std::move(scene));
    harness.step(1);  // the burst at the start, then the first frame's two
    EXPECT_TRUE(e.isPlaying());
    EXPECT_EQ(e.particleCount(), 5);
    // At 0.1 s a frame this reaches 1.1 s: emission ended at 1 s, but the last particles live 0.5
    // s. The six frames that follow reach 1.7 s, past the last death.
    harness.step(10);
    EXPECT_FALSE(e.isEmitting());
    EXPECT_TRUE(e.isPlaying()) << "particles still alive";
    harness.step(6);
    EXPECT_EQ(e.particleCount(), 0);
    EXPECT_FALSE(e.isPlaying());
    EXPECT_EQ(harness.find("Effect"), &e.object()) << "not asked to destroy itself";

    e.play();
    // No frame runs between play and this count, so the burst must be emitted inside play itself.
    EXPECT_EQ(e.particleCount(), 3);
    e.stop();
    EXPECT_TRUE(e.isPlaying());
    harness.step(6);
    EXPECT_FALSE(e.isPlaying());
}

TEST(ParticleEffect, ATemplateCopyDestroysItselfWhenItsEffectIsOver) {
    std::string pattern = (std::filesystem::temp_directory_path() / "skyrotor-fx-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    std::filesystem::path root = pattern;
    std::filesystem::create_directories(root / "Assets" / "Templates");
    std::ofstream(root / "Assets" / "Templates" / "Puff.json")
        << R"({"name": "Puff", "components": [{"type": "ParticleEffect", "burst": 4, "rate": 0,
              "lifetime": 0.3, "duration": 0.2, "destroyWhenDone": true}]})";
    {
        // The inner block destroys the engine before its asset folder is removed.
        Engine engine({root / "Assets", root});
        engine.log().setEchoToStderr(false);
        registerRenderComponents(engine.registry());
        engine.setScene(std::make_unique<Scene>(engine, "Test"));
        SceneObject* copy = engine.instantiate("Puff", {1.0f, 2.0f, 0.0f});
        ASSERT_NE(copy, nullptr);
        // The reference turns false when the object is destroyed, whereas the plain pointers would
        // dangle, so only it is tested at the end.
        Ref<SceneObject> puff(copy);
        auto* effect = copy->getComponent<ParticleEffect>();
        ASSERT_NE(effect, nullptr);
        engine.frame(0.1f);
        EXPECT_EQ(effect->particleCount(), 4);
        for (const auto& p : effect->particles())
            EXPECT_LT(Vec2::distance(p.position, {1.0f, 2.0f}), 0.21f) << "born at the copy";
        engine.frame(0.1f);
        EXPECT_TRUE(puff);
        for (int i = 0; i < 4; ++i) engine.frame(0.1f);
        EXPECT_FALSE(puff) << "the copy should be gone once its last particle died";
    }
    std::filesystem::remove_all(root);
}

}  // namespace
