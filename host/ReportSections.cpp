/*
 * Registers the run report's sections, each as a name with a function that builds its JSON from
 * the context passed to it. The functions only read: the engine and its current scene, the
 * components found in that scene, the attached services and the DataManager instance. Two kinds of
 * "nothing" are kept apart: a discarded value means the whole section does not apply to this run,
 * while null stands for a single value that is missing. The components' own references are
 * followed first in several places, with a search of the scene as the fallback.
 */
#include "host/ReportSections.h"

#include "Clear.h"
#include "DataManager.h"
#include "ErrorControl.h"
#include "GameManager.h"
#include "MenuManager.h"
#include "OptionsMenu.h"
#include "PlayerControl.h"
#include "StartLine.h"
#include "host/RunReport.h"
#include "host/StateHash.h"
#include "platform/app/Engine.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/Body.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Advertising.h"
#include "platform/services/Analytics.h"
#include "platform/services/GameServices.h"
#include "platform/services/ServicesCore.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

namespace host {

namespace {

void addRunSections(RunReport& report) {
    using Json = RunReport::Json;
    using Context = RunReport::Context;
    // Without a scene this and stateHash give null rather than a discarded value, unlike the
    // game's sections, which are dropped.
    report.add("scene", [](const Context& c) {
        return c.engine.scene() ? Json(c.engine.scene()->name()) : Json(nullptr);
    });
    report.add("frames", [](const Context& c) { return Json(c.frames); });
    report.add("seconds", [](const Context& c) { return Json(c.engine.time().time()); });
    report.add("seed", [](const Context& c) { return Json(c.seed); });
    // This count and the errors below are read when the section is built, so anything logged later
    // is not in them.
    report.add("warnings", [](const Context& c) { return Json(c.engine.log().warningCount()); });
    report.add("errors", [](const Context& c) { return Json(c.engine.log().errorCount()); });
    report.add("physicsSteps", [](const Context& c) { return Json(c.engine.physicsStepCount()); });
    report.add("stateHash", [](const Context& c) {
        return c.engine.scene() ? Json(StateHash::ofScene(*c.engine.scene()).hex()) : Json(nullptr);
    });
    report.add("assets", [](const Context& c) { return Json(c.engine.paths().assets.string()); });
}

// The stage run as the process leaves it; scenes without a start line have no run.
RunReport::Json runState(const platform::Scene& scene) {
    using Json = RunReport::Json;
    const StartLine* line = scene.findComponent<StartLine>();
    if (!line) return Json(Json::value_t::discarded);
    // The start line's own reference wins; the scene is searched only when that reference is
    // empty. Either way the result may be null, which the lines below allow for.
    const Clear* clear =
        line->ClearScriptHere ? line->ClearScriptHere.get() : scene.findComponent<Clear>();
    // The same rule as findPlayer, so a change to one belongs in the other, or "run" and "player"
    // could describe different characters.
    const PlayerControl* player =
        line->ControlScript ? line->ControlScript.get() : scene.findComponent<PlayerControl>();
    Json run = Json::object();
    run["GameStart"] = line->GameStart;
    run["Timer"] = line->Timer;
    // Derived from the count of clears: 0 gives false, 1 or more gives true. A stage without a
    // Clear component also reports false and 0 stars, so these values alone do not tell the two
    // cases apart.
    run["GameClear"] = clear && clear->clears() > 0;
    run["stars"] = clear ? clear->lastStars() : 0;
    run["deaths"] = player ? player->deaths() : 0;
    run["timeOvers"] = line->timeOvers();
    run["resets"] = line->resets();
    return run;
}

// Finger ids start at 0, so 0 is a real finger and is written as a number; a negative id means no
// finger and becomes null.
RunReport::Json finger(int id) {
    return id >= 0 ? RunReport::Json(id) : RunReport::Json(nullptr);
}

// Prefers the character the start line refers to and searches the scene otherwise, so it also
// works in a scene without a start line. Null when neither finds one; callers must check.
const PlayerControl* findPlayer(const platform::Scene& scene) {
    const StartLine* line = scene.findComponent<StartLine>();
    return line && line->ControlScript ? line->ControlScript.get()
                                       : scene.findComponent<PlayerControl>();
}

// The flying character as the process leaves it, so flights can be checked from outside.
RunReport::Json playerState(const platform::Scene& scene) {
    using Json = RunReport::Json;
    const PlayerControl* player = findPlayer(scene);
    if (!player) return Json(Json::value_t::discarded);
    const platform::SceneObject& object = player->object();
    const platform::Body* body = object.getComponent<platform::Body>();
    // A character without a Body reports the default Vec2, so the key still holds two numbers.
    const platform::Vec2 velocity = body ? body->velocity() : platform::Vec2{};
    Json state = Json::object();
    // Two numbers in braces become a JSON array, [x, y].
    state["position"] = {object.position().x, object.position().y};
    state["velocity"] = {velocity.x, velocity.y};
    state["rotation"] = object.rotation();
    state["grounded"] = player->grounded();
    state["stickFinger"] = finger(player->stickFinger());
    state["liftFinger"] = finger(player->liftFinger());
    return state;
}

// The on-screen controls as the player's options laid them out; absent without them.
RunReport::Json controlsState(const platform::Scene& scene) {
    using Json = RunReport::Json;
    const PlayerControl* player = findPlayer(scene);
    // The stick's panel decides whether the section exists at all. The knob and the lift marker
    // may still be missing, and then give null in their own places.
    if (!player || !player->leftStickPanel) return Json(Json::value_t::discarded);
    auto size = [](const platform::Ref<platform::UiRect>& rect) {
        return rect ? Json{rect->sizeOffset().x, rect->sizeOffset().y} : Json(nullptr);
    };
    // The alpha of the image on the same object as the rectangle; null both for an empty reference
    // and for an object without a UiImage.
    auto opacity = [](const platform::Ref<platform::UiRect>& rect) {
        const auto* image = rect ? rect->object().getComponent<platform::UiImage>() : nullptr;
        return image ? Json(image->color().a) : Json(nullptr);
    };
    Json controls = Json::object();
    controls["stickSide"] = player->stickOnRight() ? "right" : "left";
    controls["stickBase"] = size(player->leftStickPanel);
    controls["knob"] = size(player->leftStickPole);
    controls["liftMarker"] = size(player->rightStickPanel);
    controls["joystickLimit"] = player->joystickLimit;
    // In the order of the three sizes above: base, knob, lift marker. With no image on the marker,
    // for example, the array ends in null but keeps its length of three.
    controls["opacity"] = {opacity(player->leftStickPanel), opacity(player->leftStickPole),
                           opacity(player->rightStickPanel)};
    return controls;
}

// The volumes the scene's music and one of its effects play at: the menu's, or a stage's.
RunReport::Json soundState(const platform::Scene& scene) {
    using Json = RunReport::Json;
    auto volume = [](const platform::Ref<platform::SoundSource>& source) {
        return source ? Json(source->volume()) : Json(nullptr);
    };
    Json state = Json::object();
    // A stage's GameManager is tried first because a DataManager can live on across scene loads.
    // For the same reason its presence is not enough in the second branch, which also asks for the
    // "Menu" scene; other scenes have no section.
    if (const GameManager* stage = scene.findComponent<GameManager>()) {
        state["music"] = volume(stage->BackgroundMusic);
        state["click"] = volume(stage->TouchSound);
    } else if (const DataManager* data = DataManager::Instance(); data && scene.name() == "Menu") {
        state["music"] = volume(data->BackgroundSound);
        state["click"] = volume(data->TouchSound);
    } else {
        return Json(Json::value_t::discarded);
    }
    return state;
}

// The player's options on this device, as the game holds them; absent without a DataManager.
RunReport::Json optionsState() {
    // The instance only decides whether the section is present; the options themselves come from a
    // static call.
    const DataManager* data = DataManager::Instance();
    if (!data) return RunReport::Json(RunReport::Json::value_t::discarded);
    // The serialised text is parsed back so that the options nest in the report as JSON values
    // instead of one quoted string.
    return RunReport::Json::parse(DataManager::Preferences().ToJson());
}

RunReport::Json cameraState(const platform::Scene& scene) {
    using Json = RunReport::Json;
    const platform::Camera* camera = platform::Camera::findMain(scene);
    if (!camera) return Json(Json::value_t::discarded);
    const platform::Vec3 p = camera->object().position();
    // The depth is left out: only x and y of the position are reported.
    Json state = Json::object();
    state["position"] = {p.x, p.y};
    state["orthographicSize"] = camera->orthographicSize();
    return state;
}

// What the services did in the run; absent when the run has none attached.
RunReport::Json servicesState(const platform::Engine& engine) {
    using Json = RunReport::Json;
    const auto* core = engine.service<platform::ServicesCore>();
    const auto* games = engine.service<platform::GameServices>();
    const auto* ads = engine.service<platform::Advertising>();
    const auto* analytics = engine.service<platform::Analytics>();
    // All four services are needed; if a single one is not attached, the whole section is left
    // out.
    if (!core || !games || !ads || !analytics) return Json(Json::value_t::discarded);
    Json state = Json::object();
    state["initialised"] = core->initialised();
    state["signedIn"] = games->signedIn();
    state["savesCommitted"] = games->commitsCompleted();
    state["adsShown"] = ads->interstitialsShown();
    state["analyticsEvents"] = analytics->eventsLogged();
    return state;
}

// The save record as the run left it; absent without a DataManager.
RunReport::Json saveState() {
    using Json = RunReport::Json;
    const DataManager* data = DataManager::Instance();
    if (!data) return Json(Json::value_t::discarded);
    Json state = Json::object();
    state["loaded"] = data->recordLoaded();
    state["stars"] = data->starTotal();
    Json best = Json::object();
    // Stages with no time above 0 are skipped, and the names count from 1: times of 0 and 42.5 in
    // the first two entries give only "Stage_2" with 42.5. With no times at all the object stays,
    // empty.
    for (int i = 0; i < DataSetting::StageCount; ++i)
        if (data->dataSetting.stageBestTime[i] > 0.0f)
            best["Stage_" + std::to_string(i + 1)] = data->dataSetting.stageBestTime[i];
    state["bestTimes"] = best;
    return state;
}

// The menu's panel in front: the trophy panel over the stage selection, else the one of the
// three panels that is active; null for none.
RunReport::Json openPanel(const platform::Scene& scene, const DataManager* data) {
    using Json = RunReport::Json;
    const MenuManager* menu = scene.findComponent<MenuManager>();
    auto shown = [](const platform::SceneObject* panel) { return panel && panel->activeSelf(); };
    // The order of the tests decides the answer when several panels are active at once. This one
    // needs no DataManager, so it comes before the check for it.
    if (menu && shown(menu->BronzePanel.get())) return Json("trophies");
    if (!data) return Json(nullptr);
    // An open options page is named ahead of the settings, stages and main panels, so those are
    // reported only while no page is shown. Any page other than KeysPage reads "more".
    if (const auto* options = scene.findComponent<OptionsMenu>(); options && options->pageShown())
        return Json(shown(options->KeysPage.get()) ? "controls" : "more");
    if (shown(data->SettingMenu.get())) return Json("settings");
    if (shown(data->StageMenu.get())) return Json("stages");
    if (shown(data->MainMenu.get())) return Json("main");
    return Json(nullptr);
}

// The menu as the run left it; only in the "Menu" scene. The open stages are those whose
// stageList entry is set: the rule a stage button applies before it loads its stage.
RunReport::Json menuState(const platform::Engine& engine) {
    using Json = RunReport::Json;
    const platform::Scene* scene = engine.scene();
    if (!scene || scene->name() != "Menu") return Json(Json::value_t::discarded);
    const DataManager* data = DataManager::Instance();
    const auto* games = engine.service<platform::GameServices>();
    Json open = Json::array();
    // Stage numbers count from 1: with the first and third entries set, the list is [1, 3] and the
    // count below is 2.
    if (data)
        for (int i = 0; i < int(data->dataSetting.stageList.size()); ++i)
            if (data->dataSetting.stageList[i]) open.push_back(i + 1);
    Json state = Json::object();
    state["stars"] = data ? Json(data->starTotal()) : Json(nullptr);
    Json stages = Json::object();
    stages["by"] = "stageList";
    // The count must be taken before the next line moves the list away.
    stages["count"] = open.size();
    stages["stages"] = std::move(open);
    state["openStages"] = std::move(stages);
    state["signedIn"] = games && games->signedIn();
    state["language"] = data ? Json(data->dataSetting.languageSetting) : Json(nullptr);
    state["cover"] = data && data->image && data->image->enabled();
    state["offlineOffer"] = data && data->offlineOffered();
    state["offline"] = data && data->playingOffline();
    // Without a DataManager, without a panel or with no problem shown, the optional stays empty
    // and "errorPanel" is null.
    const ErrorControl* panel = data ? data->ErrorControlHere.get() : nullptr;
    const std::optional<ErrorControl::Problem> problem =
        panel ? panel->shownProblem() : std::nullopt;
    // Indexed by the numeric value of ErrorControl::Problem, so the names must keep the enum's
    // order and each enumerator needs an entry here.
    static constexpr const char* problemNames[] = {"sign-in", "save-failed", "unreadable"};
    state["errorPanel"] = problem ? Json(problemNames[int(*problem)]) : Json(nullptr);
    state["panel"] = openPanel(*scene, data);
    return state;
}

void addGameSections(RunReport& report) {
    using Json = RunReport::Json;
    using Context = RunReport::Context;
    // Adapts a builder that takes a scene to the context the report passes, and drops the section
    // when no scene is loaded. The function pointer is captured by value, so the result stays
    // usable after this function returns.
    auto ofScene = [](Json (*state)(const platform::Scene&)) {
        return [state](const Context& c) {
            return c.engine.scene() ? state(*c.engine.scene()) : Json(Json::value_t::discarded);
        };
    };
    report.add("run", ofScene(runState));
    report.add("player", ofScene(playerState));
    report.add("controls", ofScene(controlsState));
    report.add("camera", ofScene(cameraState));
    report.add("services", [](const Context& c) { return servicesState(c.engine); });
    report.add("save", [](const Context&) { return saveState(); });
    report.add("menu", [](const Context& c) { return menuState(c.engine); });
    report.add("sounds", ofScene(soundState));
    report.add("options", [](const Context&) { return optionsState(); });
}

}  // namespace

// Adding a section reads nothing from the game yet; the engine is looked at only when a section's
// function is called with a context.
void addReportSections(RunReport& report) {
    addRunSections(report);
    addGameSections(report);
}

}  // namespace host
