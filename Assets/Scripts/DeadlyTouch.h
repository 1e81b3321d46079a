#pragma once

namespace platform {
class PolygonCollider;
}

class CameraMoving;
class PlayerControl;
class StartLine;

// What a needle and a spike do to the character, written once: the hazard stops colliding (so it
// cannot kill twice), the camera shakes hard, the character dies and the run timer stops, in that
// order. Missing pieces are skipped.
namespace DeadlyTouch {

void SpikeOver(platform::PolygonCollider* polyCol, CameraMoving* camera, PlayerControl* player,
               StartLine* startLine);

}  // namespace DeadlyTouch
