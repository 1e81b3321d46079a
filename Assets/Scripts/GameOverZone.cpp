#include "GameOverZone.h"

#include <algorithm>

#include "PlayerControl.h"
#include "StartLine.h"
#include "platform/app/Engine.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Contact.h"
#include "platform/scene/SceneObject.h"

GameOverZone::GameOverZone() : obstacleTags{"wall", "dragon", "iron", "train", "shield", "wall2"} {}

void GameOverZone::describe(platform::ComponentTypeBuilder<GameOverZone>& t) {
    t.field("stuckTimeThreshold", &GameOverZone::stuckTimeThreshold);
    t.field("obstacleTags", &GameOverZone::obstacleTags);
    t.field("playerControl", &GameOverZone::playerControl);
    t.field("isStuck", &GameOverZone::isStuck);
    t.field("stuckTimer", &GameOverZone::stuckTimer);
    t.field("deadzone", &GameOverZone::deadzone);
    t.field("startLineScriptHere", &GameOverZone::startLineScriptHere);
}

bool GameOverZone::counts(const platform::Overlap& overlap) const {
    if (!overlap.other || !overlap.otherCollider) return false;
    return std::any_of(obstacleTags.begin(), obstacleTags.end(),
                       [&](const std::string& tag) { return overlap.other->compareTag(tag); });
}

void GameOverZone::onOverlapContinue(const platform::Overlap& overlap) {
    if (!counts(overlap)) return;
    const bool known = std::any_of(collidingObstacles.begin(), collidingObstacles.end(),
                                   [&](const auto& c) { return c.get() == overlap.otherCollider; });
    if (!known) collidingObstacles.emplace_back(overlap.otherCollider);
    if (!collidingObstacles.empty() && !isStuck) isStuck = true;
}

void GameOverZone::onOverlapEnd(const platform::Overlap& overlap) {
    if (!counts(overlap)) return;
    // Entries whose collider is gone are dropped as well, so a destroyed obstacle cannot keep the
    // zone stuck.
    std::erase_if(collidingObstacles,
                  [&](const auto& c) { return !c || c.get() == overlap.otherCollider; });
    if (collidingObstacles.empty()) {
        stuckTimer = 0.0f;
        isStuck = false;
    }
}

void GameOverZone::onFrame() {
    CheckStuck();
}

void GameOverZone::CheckStuck() {
    if (!isStuck) return;
    stuckTimer += engine().time().deltaTime();
    if (stuckTimer < stuckTimeThreshold) return;
    StartLine* startLine = startLineScriptHere.get();
    // Without the controller there is no death to run and no reset after it: the run goes on.
    if (!startLine || !playerControl || startLine->overTimerRunning() || !startLine->GameStart)
        return;
    playerControl->Dead();
    startLine->GameStart = false;
    if (deadzone) deadzone->setEnabled(false);
}
