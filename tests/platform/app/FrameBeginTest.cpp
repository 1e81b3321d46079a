/*
 * Checks when a frame-begin callback runs compared with a scene's hooks, and how long it stays
 * registered. The callback and the Starter component write into one global list, which is emptied
 * before each frame whose order is compared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {

std::vector<std::string> order;

class Starter : public Component {
public:
    void onStart() override { order.push_back("start"); }
    void onFrame() override { order.push_back("frame"); }
    static void describe(ComponentTypeBuilder<Starter>&) {}
};

TEST(FrameBegin, RunsBeforeTheSceneEvenWithoutOneAndEndsWithItsOwner) {
    order.clear();
    Engine engine{{std::filesystem::temp_directory_path(), std::filesystem::temp_directory_path()}};
    engine.log().setEchoToStderr(false);
    auto owner = std::make_unique<Lifetime>();
    // The callback is tied to the Lifetime object, not to a scene, so it ends when that object is
    // destroyed.
    engine.onFrameBegin(owner.get(), [&] {
        order.push_back("begin " + std::to_string(engine.time().frameCount()));
    });
    engine.frame(0.1f);
    // The frame counter has already moved on when the callback runs, so the first frame reads 1.
    EXPECT_EQ(order, std::vector<std::string>{"begin 1"});

    engine.registry().add<Starter>("Starter");
    auto scene = std::make_unique<Scene>(engine, "Begin");
    scene->createObject("A").addComponent<Starter>();
    engine.setScene(std::move(scene));
    order.clear();
    engine.frame(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"begin 2", "start", "frame"}));

    owner.reset();
    order.clear();
    engine.frame(0.1f);
    // "start" is missing as well, since it ran in the frame before.
    EXPECT_EQ(order, std::vector<std::string>{"frame"});
}

}  // namespace
