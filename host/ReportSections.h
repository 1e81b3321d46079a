#pragma once

namespace host {

class RunReport;

// Adds every section of the run report: the run's own figures (scene, frames, seconds, seed,
// warnings, errors, physicsSteps, stateHash, assets), then the game's (run, player, camera,
// services, save, and menu in the "Menu" scene).
void addReportSections(RunReport& report);

}  // namespace host
