/*
 * Runs the rules in table order over one scene and gathers their findings in one list, so that
 * order is also the order of the report.
 */
#include "SceneCheck.h"

namespace scenecheck {

std::string Finding::text() const {
    return file + ": " + (object.empty() ? std::string() : object + ": ") + message;
}

std::vector<Finding> checkScene(const platform::Scene& scene, std::string_view file) {
    static constexpr Rule rules[] = {checkReferences, checkResetCoverage, checkGoalReachable,
                                     checkStartZoneClear};
    std::vector<Finding> findings;
    for (Rule rule : rules) rule(scene, file, findings);
    return findings;
}

}  // namespace scenecheck
