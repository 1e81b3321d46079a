/*
 * Ends the renderer's frame at each present, leaving the scene untouched.
 */
#include "host/UndrawnFrames.h"

namespace host {

void UndrawnFrames::present(platform::Scene&) {
    renderer_.endFrame();
}

}  // namespace host
