#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Scene;
}

namespace scenecheck {

// One fault of a scene: the file it came from, the path of the object at fault (empty for the
// scene as a whole) and what is wrong, in words a designer can act on.
struct Finding {
    std::string file;
    std::string object;
    std::string message;

    // "file: object: message".
    std::string text() const;
};

// Runs every rule over a loaded scene, live or not; nothing in it is changed or run. `file` names
// the scene in the findings. A scene with no finding is fit to ship.
std::vector<Finding> checkScene(const platform::Scene& scene, std::string_view file);

// The rules one by one, each adding what it finds. A new rule is a function of this shape, listed
// in checkScene.
using Rule = void (*)(const platform::Scene& scene, std::string_view file,
                      std::vector<Finding>& findings);

// Every object with a reset operation is brought back by the stage reset: it lies under a reset
// caller that the scene's start line binds (or a stage reset call names it).
void checkResetCoverage(const platform::Scene& scene, std::string_view file,
                        std::vector<Finding>& findings);

}  // namespace scenecheck
