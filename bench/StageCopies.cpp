/*
 * Builds an assets folder in which one scene file is rewritten and the other entries are symbolic
 * links to the source. The scene's JSON is parsed, its Walls object is repeated with a new name
 * and a shifted x, and the result is written under the same file name.
 */
#include "StageCopies.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "FlownStage.h"

namespace {

using nlohmann::json;

// Counts the object itself and everything below it: a parent with two childless children gives 3.
int countObjects(const json& object) {
    int count = 1;
    if (auto children = object.find("children"); children != object.end())
        for (const json& child : *children) count += countObjects(child);
    return count;
}

}  // namespace

StageCopies::StageCopies(const std::string& scene, int copies) {
    namespace fs = std::filesystem;
    const fs::path source = FlownStage::sourceAssets();
    assets_ = fs::temp_directory_path() / "skyrotor-bench-copies" / std::to_string(copies);
    fs::remove_all(assets_);
    fs::create_directories(assets_ / "Scenes");
    for (const fs::directory_entry& entry : fs::directory_iterator(source))
        if (entry.path().filename() != "Scenes")
            fs::create_symlink(entry.path(), assets_ / entry.path().filename());
    // The chosen scene must not be linked, because the write at the end would go through the link
    // into the source tree.
    for (const fs::directory_entry& entry : fs::directory_iterator(source / "Scenes"))
        if (entry.path().stem() != scene)
            fs::create_symlink(entry.path(), assets_ / "Scenes" / entry.path().filename());

    std::ifstream in(source / "Scenes" / (scene + ".json"));
    json stage = json::parse(in);
    json* walls = nullptr;
    for (json& object : stage["objects"])
        if (object.value("name", "") == "Walls") walls = &object;
    if (!walls) throw std::runtime_error(scene + " has no Walls");
    // Copied by value because push_back below may reallocate the array and leave walls dangling.
    const json original = *walls;
    for (int c = 1; c < copies; ++c) {
        json copy = original;
        copy["name"] = "Walls" + std::to_string(c);
        json at = copy.value("position", json::array({0.0, 0.0}));
        at[0] = at[0].get<float>() + float(c) * spacing;
        copy["position"] = at;
        addedObjects_ += countObjects(copy);
        stage["objects"].push_back(std::move(copy));
    }
    std::ofstream(assets_ / "Scenes" / (scene + ".json")) << stage.dump(1);
}
