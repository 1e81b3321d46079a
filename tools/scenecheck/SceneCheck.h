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
// caller that the scene's start line binds (or a stage reset call names it), and every animation a
// key resumes (a locked gate) is rewound by the start line.
void checkResetCoverage(const platform::Scene& scene, std::string_view file,
                        std::vector<Finding>& findings);

// Every reference is set and every binding by name (a button's or a stage reset call's operation,
// a rock caller's function) names an object, a component and an operation that exist.
void checkReferences(const platform::Scene& scene, std::string_view file,
                     std::vector<Finding>& findings);

// In a stage, the goal can be reached from the character's start through the space the standing
// walls leave for its body (a flood over a 5 cm grid at the body's radius). Moving and breakable
// objects are taken as passable, so this is a floor the stage must clear, not a proof.
void checkGoalReachable(const platform::Scene& scene, std::string_view file,
                        std::vector<Finding>& findings);

// No collider but the character's own overlaps the start line's zone.
void checkStartZoneClear(const platform::Scene& scene, std::string_view file,
                         std::vector<Finding>& findings);

}  // namespace scenecheck
