/*
 * Merges the player's chosen controls with a built-in table and builds the platform's virtual
 * controls from the result. Make and Holder both go through Assigned, so the controls in force and
 * the search for clashes follow the same rule. Action names tie the table, the preferences and
 * Make together: a name missing from both yields an empty list, not an error.
 */
#include "ControlLayout.h"

#include <algorithm>
#include <cctype>

namespace {

struct Defaults {
    const char* action;
    std::vector<std::string> keys;
    std::vector<std::string> buttons;
};

const std::vector<Defaults>& defaults() {
    static const std::vector<Defaults> table = {
        {"stickLeft", {"Left", "A"}, {"dpleft"}}, {"stickRight", {"Right", "D"}, {"dpright"}},
        {"lift", {"Space", "Up", "W"}, {"a"}},    {"rollLeft", {"Q"}, {"leftshoulder"}},
        {"rollRight", {"E"}, {"rightshoulder"}},  {"back", {"Escape", "AC Back"}, {"back", "b"}},
    };
    return table;
}

// The four-iterator std::equal makes names of different length unequal. The casts matter because
// tolower is undefined for negative char values.
bool sameName(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

const std::vector<std::string>& ControlLayout::Actions() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Defaults& d : defaults()) out.push_back(d.action);
        return out;
    }();
    return names;
}

std::vector<std::string> ControlLayout::Assigned(const LocalPreferences& preferences, bool gamepad,
                                                 const std::string& action) {
    const auto& chosen = gamepad ? preferences.buttons : preferences.keys;
    // A choice replaces the whole default list: with "F" chosen for lift, Space, Up and W stop
    // lifting. Keys and buttons are looked up apart, so the gamepad default stays.
    if (const auto found = chosen.find(action); found != chosen.end()) return {found->second};
    for (const Defaults& d : defaults())
        if (action == d.action) return gamepad ? d.buttons : d.keys;
    return {};
}

std::string ControlLayout::Holder(const LocalPreferences& preferences, bool gamepad,
                                  const std::string& action, const std::string& name) {
    // Checks the assignments in force, so a default that its action has given up counts as free.
    // With the defaults, asking for "q" on behalf of lift returns "rollLeft".
    for (const std::string& other : Actions()) {
        if (other == action) continue;
        for (const std::string& held : Assigned(preferences, gamepad, other))
            if (sameName(held, name)) return other;
    }
    return {};
}

platform::VirtualControls ControlLayout::Make(const LocalPreferences& preferences) {
    auto keys = [&](const char* action) { return Assigned(preferences, false, action); };
    auto buttons = [&](const char* action) { return Assigned(preferences, true, action); };
    platform::VirtualControls c;
    // Far from the mouse (0) and the touches (from 1), which take the lowest free numbers; each
    // pressed on its thumb's half of the screen.
    const float stickSide = preferences.leftHanded ? 0.75f : 0.25f;
    c.stick = {100, {stickSide, 0.3f}};
    // Past the 150 pixels at which the character steers at full strength.
    c.stickReach = 160.0f;
    c.stickLeftKeys = keys("stickLeft");
    c.stickRightKeys = keys("stickRight");
    c.stickLeftButtons = buttons("stickLeft");
    c.stickRightButtons = buttons("stickRight");
    c.stickAxis = "leftx";

    // Mirrors the stick: 0.25 puts the lift at 0.75, and the left-handed 0.75 puts it at 0.25.
    c.lift = {101, {1.0f - stickSide, 0.3f}};
    c.liftKeys = keys("lift");
    c.liftButtons = buttons("lift");

    c.rollDegrees = 45.0f;
    c.rollLeftKeys = keys("rollLeft");
    c.rollRightKeys = keys("rollRight");
    c.rollLeftButtons = buttons("rollLeft");
    c.rollRightButtons = buttons("rollRight");
    c.rollAxis = "rightx";

    c.backKeys = keys("back");
    c.backButtons = buttons("back");
    return c;
}
