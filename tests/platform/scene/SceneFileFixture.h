/*
 * Gives scene file tests a private folder, an engine that reads from it and two component types to
 * fill from JSON. A test writes templates, scenes or settings with the write helpers, then loads
 * text through load, which expects success, or loadError, which expects failure and returns the
 * message. Gadget and Marker count their hook calls in static members, so a test can tell whether
 * components came to life during a load.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"

namespace scenefiles {

using namespace platform;

// A field of every kind the scene files can write, and hook counters shared by all instances.
struct Gadget : public Component {
    static inline int created = 0;
    static inline int enabledCount = 0;

    bool on = false;
    int count = 0;
    float speed = 9.0f;
    std::string label = "none";
    Vec2 aim;
    Vec3 spot;
    Color tint;
    Ref<SceneObject> target;
    Ref<Gadget> partner;
    std::vector<float> speeds;
    std::vector<Ref<Gadget>> crew;

    void onCreate() override { ++created; }
    void onEnable() override { ++enabledCount; }

    static void describe(ComponentTypeBuilder<Gadget>& t) {
        // The names given here are the keys that scene files use for these fields; a key not
        // listed is refused as an unknown field.
        t.field("on", &Gadget::on)
            .field("count", &Gadget::count)
            .field("speed", &Gadget::speed)
            .field("label", &Gadget::label)
            .field("aim", &Gadget::aim)
            .field("spot", &Gadget::spot)
            .field("tint", &Gadget::tint)
            .field("target", &Gadget::target)
            .field("partner", &Gadget::partner)
            .field("speeds", &Gadget::speeds)
            .field("crew", &Gadget::crew);
    }
};

struct Marker : public Component {
    static inline int created = 0;

    float weight = 1.0f;
    Ref<Gadget> owner;

    void onCreate() override { ++created; }

    static void describe(ComponentTypeBuilder<Marker>& t) {
        t.field("weight", &Marker::weight).field("owner", &Marker::owner);
    }
};

// A stage of its own in a temporary folder: Assets/Scenes, Assets/Templates, a data folder, the
// two test components registered, and a few tags and layers.
class SceneFiles : public ::testing::Test {
protected:
    SceneFiles() {
        std::filesystem::create_directories(assets_ / "Scenes");
        std::filesystem::create_directories(assets_ / "Templates");
        std::filesystem::create_directories(root_ / "data");
        engine.log().setEchoToStderr(false);
        engine.log().startCapture();
        engine.registry().add<Gadget>("Gadget");
        engine.registry().add<Marker>("Marker");
        // Set directly instead of read from a file, so tags and layers are known before a test
        // loads its first scene.
        ProjectSettings& settings = engine.projectSettings();
        settings.tags = {"wall", "lion", "mainBody"};
        settings.layers[2] = "ground";
        settings.layers[5] = "lion";
        // The counters are static and outlive each fixture, so without this a test would see the
        // counts of those run before it in the same process.
        Gadget::created = Gadget::enabledCount = Marker::created = 0;
    }
    ~SceneFiles() override {
        // The error_code overload reports failure without throwing, which matters because an
        // exception leaving a destructor ends the program.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    static std::filesystem::path makeRoot() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "skyrotor-scenes-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so afterwards pattern itself is the path
        // of the new folder.
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "no temporary folder from " << pattern;
        return pattern;
    }

    void writeFile(const std::filesystem::path& file, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the text is on file
        // before the caller loads it.
        std::ofstream(file, std::ios::binary) << text;
    }
    void writeTemplate(const std::string& name, const std::string& text) {
        writeFile(assets_ / "Templates" / (name + ".json"), text);
    }
    void writeScene(const std::string& name, const std::string& text) {
        writeFile(assets_ / "Scenes" / (name + ".json"), text);
    }

    // Builds a scene from text labelled Assets/Scenes/Test.json; fails the test on a mistake.
    std::unique_ptr<Scene> load(const std::string& text) {
        std::string error;
        auto scene =
            engine.sceneLoader().loadSceneText(text, "Test", "Assets/Scenes/Test.json", error);
        EXPECT_TRUE(scene) << error;
        return scene;
    }
    std::string loadError(const std::string& text) {
        std::string error;
        auto scene =
            engine.sceneLoader().loadSceneText(text, "Test", "Assets/Scenes/Test.json", error);
        EXPECT_FALSE(scene) << "loaded although faulty:\n" << text;
        return error;
    }

    // Members are initialised in this order: assets_ is built from root_, and engine from both.
    // Moving one of them up would use a path that is not constructed yet.
    std::filesystem::path root_ = makeRoot();
    std::filesystem::path assets_ = root_ / "Assets";
    Engine engine{{assets_, root_ / "data"}};
};

// The component of type T on an object; throws (failing the test) when either is missing.
template <class T>
T& only(const SceneObject* object) {
    T* found = object ? object->getComponent<T>() : nullptr;
    // The function returns a reference and has nothing to return here; GoogleTest turns the
    // exception into a failure of the running test.
    if (!found) throw std::runtime_error("object or component missing");
    return *found;
}

}  // namespace scenefiles
