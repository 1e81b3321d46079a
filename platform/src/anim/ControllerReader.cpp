/*
 * Parses controller text as JSON and turns it into a ControllerSpec in which the names of states,
 * parameters and clips have become indexes. The tree is read in a fixed order, parameters, layers,
 * clips and then the link from states to clips, because later steps use what earlier ones stored.
 * A wrong value throws an AnimationDataError that carries its place in the data. The outer read
 * catches it and returns null with a labelled message, so a half-filled spec does not reach the
 * caller.
 */
#include "platform/anim/ControllerReader.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/anim/AnimationDataError.h"
#include "platform/anim/TrackReader.h"
#include "platform/core/InQuotes.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/JsonText.h"

namespace platform {

namespace {

using nlohmann::json;
using Where = std::string;

// Extends the place shown in errors: "layer 0" and "weight" give "layer 0, weight". The place of
// the root is empty, and then no comma is put in front.
std::string within(const Where& where, std::string_view part) {
    return where.empty() ? std::string(part) : where + ", " + std::string(part);
}

// Missing keys pass here and are left to the caller. Refusing extra ones turns a typo such as
// "wieght" into an error, where it would otherwise leave the default weight in place unnoticed.
void checkObject(const json& value, const Where& where, std::initializer_list<const char*> keys) {
    if (!value.is_object())
        throw AnimationDataError(where, "expected an object, got " + preview(value));
    for (const auto& entry : value.items()) {
        const std::string& key = entry.key();
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; }))
            throw AnimationDataError(where, "unknown key " + inQuotes(key));
    }
}

// The reference points into the JSON tree and is good only as long as that tree lives. A missing
// key makes at throw a json::exception, so callers that want their own message test contains
// first.
const std::string& stringAt(const json& value, const Where& where, const char* key) {
    const json& item = value.at(key);
    if (!item.is_string())
        throw AnimationDataError(where,
                                 std::string(key) + ": expected a string, got " + preview(item));
    return item.get_ref<const std::string&>();
}

// Holds the state of a single read: the spec being filled and notes on which clips the states
// asked for. Use a new one for each document, because its lists only grow.
class Reading {
public:
    Reading(const ComponentRegistry& registry, ControllerSpec& spec)
        : registry_(registry), spec_(spec) {}

    void read(const json& root) {
        checkObject(root, "", {"parameters", "layers", "clips"});
        if (root.contains("parameters")) readParameters(root["parameters"]);
        // The order of the tests matters: operator[] on a const object requires the key to exist,
        // so contains has to come first.
        if (!root.contains("layers") || !root["layers"].is_array() || root["layers"].empty())
            throw AnimationDataError("", "\"layers\" must be a list of at least one layer");
        // Layers come after the parameters, which their conditions look up by name, and before the
        // clips, so that an error in a clip can mention a state that plays it.
        for (std::size_t i = 0; i < root["layers"].size(); ++i) readLayer(root["layers"][i], i);
        // Clips may be left out if no state names one. The temporary empty object lives until
        // readClips returns.
        readClips(root.contains("clips") ? root["clips"] : json::object());
        resolveClips();
    }

private:
    void readParameters(const json& parameters) {
        if (!parameters.is_object())
            throw AnimationDataError("parameters", "expected an object of name: {type, default}");
        // items() walks an object in key order, not in file order, and that order fixes the
        // indexes: with "speed" written before "jump", jump still gets 0 and speed 1.
        for (const auto& [name, p] : parameters.items()) {
            Where where = "parameter " + inQuotes(name);
            checkObject(p, where, {"type", "default"});
            if (!p.contains("type")) throw AnimationDataError(where, "\"type\" is missing");
            const std::string& type = stringAt(p, where, "type");
            ParameterSpec param;
            param.name = name;
            if (type == "float") {
                param.type = ParameterType::Float;
                if (p.contains("default")) param.defaultFloat = readNumber(p["default"], where);
            } else if (type == "bool") {
                param.type = ParameterType::Bool;
                if (p.contains("default")) param.defaultBool = readFlag(p["default"], where);
            } else if (type == "trigger") {
                param.type = ParameterType::Trigger;
                if (p.contains("default"))
                    throw AnimationDataError(where, "a trigger has no default; it starts clear");
            } else {
                throw AnimationDataError(
                    where, "type " + inQuotes(type) + " is not \"float\", \"bool\" or \"trigger\"");
            }
            spec_.parameters.push_back(std::move(param));
        }
    }

    void readLayer(const json& layerJson, std::size_t index) {
        Where where = "layer " + std::to_string(index);
        checkObject(layerJson, where, {"name", "weight", "default", "states"});
        LayerSpec layer;
        if (layerJson.contains("name")) {
            // Once the name is known it is part of the place, as in: layer 0 ("Base").
            layer.name = stringAt(layerJson, where, "name");
            where += " (" + inQuotes(layer.name) + ")";
        }
        if (layerJson.contains("weight")) {
            layer.weight = readNumber(layerJson["weight"], within(where, "weight"));
            // Both ends are allowed: 0 keeps the layer out of the pose and 1 lets it replace what
            // lies below.
            if (layer.weight < 0.0f || layer.weight > 1.0f)
                throw AnimationDataError(where, "weight must be between 0 and 1");
        }
        if (!layerJson.contains("states") || !layerJson["states"].is_object() ||
            layerJson["states"].empty())
            throw AnimationDataError(where, "\"states\" must be an object of at least one state");
        const json& states = layerJson["states"];
        // States are read in two passes. This one stores just the names, so that in the second a
        // transition can find a target that comes later in the list.
        for (const auto& [name, s] : states.items()) {
            (void)s;
            StateSpec state;
            state.name = name;
            layer.states.push_back(std::move(state));
        }
        // Opens this layer's row before readState appends to the last one. Rows and spec_.layers
        // grow together, one each per layer, so both can be indexed by the layer number.
        clipNames_.emplace_back();
        // layer.states does not grow during this loop, so the references handed to readState stay
        // valid.
        for (StateSpec& state : layer.states) readState(states[state.name], layer, state, where);
        if (!layerJson.contains("default"))
            throw AnimationDataError(where, "\"default\" (the state it starts in) is missing");
        const std::string& first = stringAt(layerJson, where, "default");
        layer.defaultState = layer.findState(first);
        if (layer.defaultState < 0)
            throw AnimationDataError(
                where, "default state " + inQuotes(first) + " is not one of its states");
        spec_.layers.push_back(std::move(layer));
    }

    // Fills in a state whose name is already set. The clip is only noted by name here, because the
    // clips have not been read yet; resolveClips turns it into an index.
    void readState(const json& s, const LayerSpec& layer, StateSpec& state,
                   const Where& layerWhere) {
        Where where = "state " + inQuotes(state.name) + " of " + layerWhere;
        checkObject(s, where, {"clip", "speed", "speedParameter", "loop", "transitions"});
        std::string clip;
        if (s.contains("clip")) {
            clip = stringAt(s, where, "clip");
            // Keeps the first state that names the clip; later users do not replace it.
            if (!clipUsers_.count(clip)) clipUsers_[clip] = "state " + inQuotes(state.name);
        }
        // Pushed even when the state has no clip, so that the row keeps one entry per state and
        // resolveClips can index it by state number.
        clipNames_.back().push_back(clip);
        if (s.contains("speed")) state.speed = readNumber(s["speed"], within(where, "speed"));
        if (s.contains("speedParameter"))
            state.speedParameter = parameter(stringAt(s, where, "speedParameter"),
                                             ParameterType::Float, within(where, "speedParameter"));
        if (s.contains("loop")) state.loop = readFlag(s["loop"], within(where, "loop"));
        // Leaves early, so a new key must be read above this line or it would be skipped for
        // states without transitions.
        if (!s.contains("transitions")) return;
        const json& transitions = s["transitions"];
        if (!transitions.is_array())
            throw AnimationDataError(where, "\"transitions\" must be a list");
        for (std::size_t i = 0; i < transitions.size(); ++i)
            state.transitions.push_back(readTransition(
                transitions[i], layer, within(where, "transition " + std::to_string(i))));
    }

    // Reads one transition and resolves its target within the same layer; a state of another layer
    // counts as missing. exitTime and duration have no upper limit here, so 2.5 passes for either,
    // while offset must stay within 0 to 1.
    TransitionSpec readTransition(const json& t, const LayerSpec& layer, const Where& where) {
        checkObject(t, where, {"to", "when", "exitTime", "duration", "offset"});
        TransitionSpec transition;
        if (!t.contains("to"))
            throw AnimationDataError(where, "\"to\" (the target state) is missing");
        const std::string& to = stringAt(t, where, "to");
        transition.target = layer.findState(to);
        if (transition.target < 0)
            throw AnimationDataError(where, "no state " + inQuotes(to) + " in this layer");
        if (t.contains("exitTime")) {
            transition.exitTime = readNumber(t["exitTime"], within(where, "exitTime"));
            if (*transition.exitTime < 0.0f) throw AnimationDataError(where, "exitTime below 0");
        }
        if (t.contains("duration")) {
            transition.duration = readNumber(t["duration"], within(where, "duration"));
            if (transition.duration < 0.0f) throw AnimationDataError(where, "duration below 0");
        }
        if (t.contains("offset")) {
            transition.offset = readNumber(t["offset"], within(where, "offset"));
            if (transition.offset < 0.0f || transition.offset > 1.0f)
                throw AnimationDataError(where, "offset must be between 0 and 1");
        }
        if (t.contains("when")) {
            const json& when = t["when"];
            if (!when.is_array())
                throw AnimationDataError(where, "\"when\" must be a list of conditions");
            for (std::size_t i = 0; i < when.size(); ++i)
                transition.conditions.push_back(
                    readCondition(when[i], within(where, "condition " + std::to_string(i))));
        }
        // Tests whether exitTime was given, not its value: {"to": "Run", "exitTime": 0} passes,
        // while {"to": "Run", "when": []} is refused because nothing would set it off.
        if (transition.conditions.empty() && !transition.exitTime)
            throw AnimationDataError(where, "a transition needs a condition or an exit time");
        return transition;
    }

    // The first of trigger, bool and float that is present picks the kind, and checkObject then
    // refuses keys of the other kinds: {"trigger": "Jump", "is": true} fails on the unknown key
    // "is".
    ConditionSpec readCondition(const json& c, const Where& where) {
        ConditionSpec condition;
        if (c.is_object() && c.contains("trigger")) {
            checkObject(c, where, {"trigger"});
            condition.parameter =
                parameter(stringAt(c, where, "trigger"), ParameterType::Trigger, where);
            condition.test = ConditionTest::TriggerSet;
        } else if (c.is_object() && c.contains("bool")) {
            checkObject(c, where, {"bool", "is"});
            condition.parameter = parameter(stringAt(c, where, "bool"), ParameterType::Bool, where);
            // There is no default for a flag condition, so {"bool": "grounded"} alone is an error
            // and does not mean true.
            if (!c.contains("is"))
                throw AnimationDataError(where, "\"is\": true or false is missing");
            condition.test = readFlag(c["is"], within(where, "is")) ? ConditionTest::IsTrue
                                                                    : ConditionTest::IsFalse;
        } else if (c.is_object() && c.contains("float")) {
            checkObject(c, where, {"float", "greater", "less"});
            condition.parameter =
                parameter(stringAt(c, where, "float"), ParameterType::Float, where);
            // The two are equal when both or neither are present, so exactly one bound gets
            // through. A lower and an upper bound have to be written as two conditions.
            if (c.contains("greater") == c.contains("less"))
                throw AnimationDataError(where,
                                         "a float condition has one of \"greater\" or \"less\"");
            bool greater = c.contains("greater");
            condition.test = greater ? ConditionTest::Greater : ConditionTest::Less;
            condition.threshold = readNumber(c[greater ? "greater" : "less"], where);
        } else {
            throw AnimationDataError(
                where,
                "expected {\"trigger\": name}, {\"bool\": name, \"is\": ...} or "
                "{\"float\": name, \"greater\"/\"less\": ...}, got " +
                    preview(c));
        }
        return condition;
    }

    // Resolves a name to its index in spec_.parameters and insists on the expected type, so a
    // speedParameter that names a bool is an error at load time. The index is stored in states and
    // conditions, so the list must not be reordered afterwards.
    int parameter(const std::string& name, ParameterType type, const Where& where) const {
        static const char* typeNames[] = {"float", "bool", "trigger"};
        int index = spec_.findParameter(name);
        if (index < 0) throw AnimationDataError(where, "no parameter " + inQuotes(name));
        ParameterType actual = spec_.parameters[index].type;
        if (actual != type)
            throw AnimationDataError(where, "parameter " + inQuotes(name) + " is a " +
                                                typeNames[static_cast<int>(actual)] + ", not a " +
                                                typeNames[static_cast<int>(type)]);
        return index;
    }

    // Appends the clips in key order. A clip that no state plays is still read and checked in
    // full, so a mistake in it fails the whole controller.
    void readClips(const json& clips) {
        if (!clips.is_object())
            throw AnimationDataError("clips", "expected an object of name: clip");
        TrackReader tracks(registry_);
        for (const auto& [name, c] : clips.items()) {
            Where where = "clip " + inQuotes(name);
            // Puts the state in front of the place, as in: state "Walk", clip "walk".
            if (auto user = clipUsers_.find(name); user != clipUsers_.end())
                where = user->second + ", " + where;
            checkObject(c, where, {"length", "tracks", "events"});
            ClipSpec clip;
            clip.name = name;
            if (!c.contains("length")) throw AnimationDataError(where, "\"length\" is missing");
            clip.length = readNumber(c["length"], within(where, "length"));
            // Written as a negated comparison so that NaN, which compares false with everything,
            // would be refused along with 0 and negative lengths.
            if (!(clip.length > 0.0f)) throw AnimationDataError(where, "length must be above 0");
            if (c.contains("tracks")) {
                const json& list = c["tracks"];
                if (!list.is_array()) throw AnimationDataError(where, "\"tracks\" must be a list");
                // The track reader is given the clip's length, so the length has to be read and
                // checked before this loop.
                for (std::size_t i = 0; i < list.size(); ++i)
                    clip.tracks.push_back(tracks.read(list[i], clip.length,
                                                      within(where, "track " + std::to_string(i))));
            }
            if (c.contains("events")) readEvents(c["events"], clip, where);
            spec_.clips.push_back(std::move(clip));
        }
    }

    // Needs clip.length to be set already, as the event times are checked against it.
    void readEvents(const json& list, ClipSpec& clip, const Where& clipWhere) {
        if (!list.is_array()) throw AnimationDataError(clipWhere, "\"events\" must be a list");
        for (std::size_t i = 0; i < list.size(); ++i) {
            Where where = within(clipWhere, "event " + std::to_string(i));
            const json& e = list[i];
            checkObject(e, where, {"time", "call"});
            if (!e.contains("time") || !e.contains("call"))
                throw AnimationDataError(where,
                                         "an event has a \"time\" and an operation to \"call\"");
            EventSpec event;
            event.time = readNumber(e["time"], within(where, "time"));
            // Both ends count as inside: in a clip of length 2 the times 0 and 2 pass and 2.1 is
            // refused.
            if (event.time < 0.0f || event.time > clip.length)
                throw AnimationDataError(
                    where, "time outside the clip's 0.." + shortNumber(clip.length) + " s");
            event.operation = stringAt(e, where, "call");
            if (event.operation.empty()) throw AnimationDataError(where, "empty operation name");
            clip.events.push_back(std::move(event));
        }
        // Events may be listed in any order and end up sorted by time. The stable sort keeps
        // events with equal times in file order: 0.5, 0.2 (a), 0.2 (b) becomes 0.2 (a), 0.2 (b),
        // 0.5.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const EventSpec& a, const EventSpec& b) { return a.time < b.time; });
    }

    // Replaces the clip names noted for the states with indexes into spec_.clips. It must run
    // after readClips, because a name not found here is an error.
    void resolveClips() {
        int emptyClip = -1;
        for (std::size_t l = 0; l < spec_.layers.size(); ++l) {
            LayerSpec& layer = spec_.layers[l];
            for (std::size_t s = 0; s < layer.states.size(); ++s) {
                const std::string& name = clipNames_[l][s];
                // A state that spells out "clip": "" ends up here as well, just like one without
                // the key.
                if (name.empty()) {
                    // A state without a clip animates nothing for a second per loop.
                    if (emptyClip < 0) {
                        // One such clip is shared by the states of all layers. It goes behind the
                        // clips already read, so indexes handed out earlier do not shift.
                        emptyClip = static_cast<int>(spec_.clips.size());
                        spec_.clips.push_back(ClipSpec{});
                    }
                    layer.states[s].clip = emptyClip;
                    continue;
                }
                auto found = std::find_if(spec_.clips.begin(), spec_.clips.end(),
                                          [&](const ClipSpec& c) { return c.name == name; });
                if (found == spec_.clips.end())
                    throw AnimationDataError("state " + inQuotes(layer.states[s].name) +
                                                 " of layer " + std::to_string(l),
                                             "no clip " + inQuotes(name));
                // An index stays right if the empty clip is added afterwards and makes the vector
                // reallocate; a pointer might not.
                layer.states[s].clip = static_cast<int>(found - spec_.clips.begin());
            }
        }
    }

    const ComponentRegistry& registry_;
    ControllerSpec& spec_;
    std::vector<std::vector<std::string>> clipNames_;  // per layer, per state
    std::map<std::string, std::string> clipUsers_;     // clip name -> the first state using it
};

}  // namespace

// On failure returns null and fills error with the label in front, whether the text did not parse
// or its content was wrong. On success the spec is handed out as const, so its holders can share
// it without changing it.
std::shared_ptr<const ControllerSpec> ControllerReader::read(std::string_view text,
                                                             std::string label,
                                                             std::string& error) const {
    auto spec = std::make_shared<ControllerSpec>();
    spec->label = std::move(label);
    json root;
    if (!parseJson(text, JsonLimits{}, root, error)) {
        error = spec->label + ": " + error;
        return nullptr;
    }
    try {
        // The temporary Reading fills *spec through a reference. If it throws, the partly filled
        // spec is dropped when this function returns null.
        Reading(registry_, *spec).read(root);
    } catch (const AnimationDataError& e) {
        error = spec->label + ": " + e.what();
        return nullptr;
    } catch (const json::exception& e) {
        // Covers errors raised by the JSON library itself, such as at on a missing key. These
        // carry no place in the controller, only the label and the library's own text.
        error = spec->label + ": " + e.what();
        return nullptr;
    }
    return spec;
}

}  // namespace platform
