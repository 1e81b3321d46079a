/*
 * Carries out the shared death steps straight through in one call, testing each pointer separately
 * so that a null one skips only its own step.
 */
#include "DeadlyTouch.h"

#include "CameraMoving.h"
#include "PlayerControl.h"
#include "StartLine.h"
#include "platform/physics/PolygonCollider.h"

namespace DeadlyTouch {

void SpikeOver(platform::PolygonCollider* polyCol, CameraMoving* camera, PlayerControl* player,
               StartLine* startLine) {
    if (polyCol) polyCol->setEnabled(false);
    if (camera) camera->Shakebig();
    if (player) player->Dead();
    if (startLine) startLine->GameStart = false;
}

}  // namespace DeadlyTouch
