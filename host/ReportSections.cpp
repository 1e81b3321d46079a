#include "host/ReportSections.h"

#include "host/RunReport.h"
#include "host/StateHash.h"
#include "platform/app/Engine.h"
#include "platform/scene/Scene.h"

namespace host {

namespace {

void addRunSections(RunReport& report) {
    using Json = RunReport::Json;
    using Context = RunReport::Context;
    report.add("scene", [](const Context& c) {
        return c.engine.scene() ? Json(c.engine.scene()->name()) : Json(nullptr);
    });
    report.add("frames", [](const Context& c) { return Json(c.frames); });
    report.add("seconds", [](const Context& c) { return Json(c.engine.time().time()); });
    report.add("seed", [](const Context& c) { return Json(c.seed); });
    report.add("warnings", [](const Context& c) { return Json(c.engine.log().warningCount()); });
    report.add("errors", [](const Context& c) { return Json(c.engine.log().errorCount()); });
    report.add("physicsSteps", [](const Context& c) { return Json(c.engine.physicsStepCount()); });
    report.add("stateHash", [](const Context& c) {
        return c.engine.scene() ? Json(StateHash::ofScene(*c.engine.scene()).hex()) : Json(nullptr);
    });
    report.add("assets", [](const Context& c) { return Json(c.engine.paths().assets.string()); });
}

void addGameSections(RunReport&) {}

}  // namespace

void addReportSections(RunReport& report) {
    addRunSections(report);
    addGameSections(report);
}

}  // namespace host
