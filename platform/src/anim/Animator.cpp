/*
 * Plays a controller's layers on a scene object: each late frame advances the layer players, mixes
 * their clips by weight into the bound targets, writes the result and then fires the events that
 * were passed. Public calls go through ensureController, which reloads everything when the
 * controller name differs from the one last tried. Binding to the object waits until onStart or
 * later. The layer players read, and on transitions reset, the one parameter array that the
 * setters write, indexed as in the spec.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/AnimationLibrary.h"
#include "platform/app/Engine.h"
#include "platform/core/InQuotes.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"

namespace platform {

void Animator::describe(ComponentTypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller_);
    t.field("speed", &Animator::speed_);
}

void Animator::setController(std::string name) {
    controller_ = std::move(name);
    ensureController();
}

// Before onStart a loaded controller is enough; from then on the targets must bind as well.
bool Animator::isReady() {
    return ensureController() && (!begun_ || ensureTargets());
}

int Animator::layerCount() {
    return ensureController() ? static_cast<int>(layers_.size()) : 0;
}

std::string Animator::who() const {
    return "animator of " + inQuotes(object().path()) + " (controller " + inQuotes(controller_) +
           ")";
}

// The set of keys is emptied by ensureController on a controller change, so the same mistake is
// reported again for the next controller.
void Animator::warnOnce(const std::string& key, const std::string& text) {
    if (warned_.insert(key).second) log().warning(who() + ": " + text);
}

bool Animator::ensureController() {
    // Failures are remembered too: a missing controller or a failed binding keeps returning false
    // without another lookup until the name changes. loadTried_ covers the first call, when
    // loadedName_ has not been set yet.
    if (loadTried_ && loadedName_ == controller_) return spec_ && !failed_;
    loadTried_ = true;
    loadedName_ = controller_;
    failed_ = false;
    spec_.reset();
    layers_.clear();
    parameters_.clear();
    targets_ = {};
    warned_.clear();
    if (controller_.empty()) {
        log().warning("animator of " + inQuotes(object().path()) + " has no controller");
        return false;
    }
    if (!library_) library_ = AnimationLibrary::of(engine());
    spec_ = library_->find(controller_);
    if (!spec_) return false;
    // Each player keeps pointers into *spec_, so layers_ must be rebuilt whenever spec_ is
    // replaced.
    for (std::size_t i = 0; i < spec_->layers.size(); ++i)
        layers_.emplace_back(*spec_, static_cast<int>(i));
    // Every parameter is stored as a float at its index in the spec; bools and triggers use 1 and
    // 0.
    for (const ParameterSpec& p : spec_->parameters)
        parameters_.push_back(p.type == ParameterType::Float ? p.defaultFloat
                              : p.defaultBool                ? 1.0f
                                                             : 0.0f);
    return true;
}

// Needs a loaded spec_, so callers run ensureController first. A failed binding sets failed_,
// which logs the error once instead of every frame.
bool Animator::ensureTargets() {
    if (failed_) return false;
    if (targets_.isBound()) return true;
    std::string error;
    if (!targets_.bind(object(), *spec_, error)) {
        failed_ = true;
        log().error(error);
        return false;
    }
    return true;
}

// The result points into layers_ and is invalid once the controller changes, so use it at once and
// don't store it.
LayerPlayer* Animator::layerAt(int layer, const char* call) {
    if (!ensureController()) return nullptr;
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
        warnOnce(std::string("layer:") + std::to_string(layer),
                 std::string(call) + ": no layer " + std::to_string(layer) + " (it has " +
                     std::to_string(layers_.size()) + ")");
        return nullptr;
    }
    return &layers_[layer];
}

void Animator::play(std::string_view state, int layer, float normalizedTime) {
    LayerPlayer* player = layerAt(layer, "play");
    if (!player) return;
    int index = player->layer().findState(state);
    if (index < 0) {
        // Not once only: every call that asks for a missing state is a separate mistake.
        log().warning(who() + ": play: no state " + inQuotes(state) + " in layer " +
                      std::to_string(layer));
        return;
    }
    // This only moves the layer's position; the object's pose changes when onLateFrame next writes
    // the targets.
    player->play(index, normalizedTime);
}

Animator::StateInfo Animator::currentState(int layer) {
    LayerPlayer* player = layerAt(layer, "currentState");
    if (!player) return {};
    return {player->state().name, player->normalizedTime(), player->length()};
}

bool Animator::isInState(std::string_view state, int layer) {
    LayerPlayer* player = layerAt(layer, "isInState");
    return player && player->state().name == state;
}

// Returns the index shared by spec_->parameters and parameters_, or -1 if the name is missing or
// has another type. Setters then do nothing and getters return 0 or false.
int Animator::parameter(std::string_view name, ParameterType type) {
    // Indexed by the numeric value of ParameterType, so the order must match that enum.
    static const char* typeNames[] = {"float", "bool", "trigger"};
    if (!ensureController()) return -1;
    int index = spec_->findParameter(name);
    if (index < 0) {
        warnOnce("parameter:" + std::string(name), "no parameter " + inQuotes(name));
        return -1;
    }
    ParameterType actual = spec_->parameters[index].type;
    if (actual != type) {
        warnOnce("parameter:" + std::string(name),
                 "parameter " + inQuotes(name) + " is a " + typeNames[static_cast<int>(actual)] +
                     ", not a " + typeNames[static_cast<int>(type)]);
        return -1;
    }
    return index;
}

void Animator::setFloat(std::string_view name, float value) {
    if (int i = parameter(name, ParameterType::Float); i >= 0) parameters_[i] = value;
}

float Animator::getFloat(std::string_view name) {
    int i = parameter(name, ParameterType::Float);
    return i >= 0 ? parameters_[i] : 0.0f;
}

void Animator::setBool(std::string_view name, bool value) {
    if (int i = parameter(name, ParameterType::Bool); i >= 0) parameters_[i] = value ? 1.0f : 0.0f;
}

bool Animator::getBool(std::string_view name) {
    int i = parameter(name, ParameterType::Bool);
    return i >= 0 && parameters_[i] != 0.0f;
}

// The trigger stays set across frames until clearTrigger resets it or a layer takes a transition
// that tests it.
void Animator::fireTrigger(std::string_view name) {
    if (int i = parameter(name, ParameterType::Trigger); i >= 0) parameters_[i] = 1.0f;
}

void Animator::clearTrigger(std::string_view name) {
    if (int i = parameter(name, ParameterType::Trigger); i >= 0) parameters_[i] = 0.0f;
}

bool Animator::isTriggerSet(std::string_view name) {
    int i = parameter(name, ParameterType::Trigger);
    return i >= 0 && parameters_[i] != 0.0f;
}

void Animator::onCreate() {
    // The controller is read while the scene loads, not in its first frame.
    ensureController();
}

void Animator::onStart() {
    begun_ = true;
    if (ensureController()) ensureTargets();
}

void Animator::onLateFrame() {
    if (!ensureController() || !ensureTargets()) return;
    // Held so that an event switching the controller cannot pull the clips from under us.
    std::shared_ptr<const ControllerSpec> spec = spec_;
    float seconds = engine().time().deltaTime() * speed_;
    events_.clear();
    // Zero time skips events and transitions, but the pose is still mixed and written below.
    // Layers advance in order on the same parameters, so a trigger used up by layer 0 already
    // reads 0 for layer 1.
    if (seconds != 0.0f)
        for (LayerPlayer& layer : layers_) layer.advance(seconds, parameters_, events_);
    targets_.beginFrame();
    // A layer with weight 0 has still advanced and collected its events; it just adds nothing to
    // the pose.
    for (LayerPlayer& layer : layers_)
        if (layer.layer().weight > 0.0f)
            targets_.mix(layer.state().clip, layer.clipTime(), layer.layer().weight);
    targets_.write();
    if (!events_.empty()) {
        // Firing comes after the write, so the operations called see this frame's pose. They run
        // over a local list, apart from the member that onLateFrame reuses.
        std::vector<const EventSpec*> due;
        due.swap(events_);
        fireEvents(due);
    }
}

void Animator::fireEvents(const std::vector<const EventSpec*>& events) {
    for (const EventSpec* event : events) {
        Component* receiver = nullptr;
        // Only the first component whose type has the operation receives the event, even if
        // several have it.
        for (Component* c : object().getComponents<Component>())
            if (c->type() && c->type()->findOperation(event->operation)) {
                receiver = c;
                break;
            }
        if (!receiver) {
            warnOnce("event:" + event->operation,
                     "no component of " + inQuotes(object().path()) + " has the operation " +
                         inQuotes(event->operation) + " that an event calls");
            continue;
        }
        receiver->callOperation(event->operation);
    }
}

}  // namespace platform
