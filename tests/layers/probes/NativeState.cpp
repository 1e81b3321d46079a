// The backend state behind a body, a collider and a joint is the backend's alone.
#include "platform/physics/Body.h"

void probe(platform::Body& body) {
    (void)&body.native();
}
