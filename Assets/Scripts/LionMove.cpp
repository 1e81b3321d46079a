#include "LionMove.h"

void LionMove::describe(platform::ComponentTypeBuilder<LionMove>& t) {
    t.field("Released", &LionMove::Released);
}
