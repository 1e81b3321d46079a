#pragma once

#include "platform/core/Ref.h"
#include "platform/physics/Contact.h"
#include "platform/scene/ComponentType.h"

namespace platform {
class Body;
}

// A trigger zone on the character that lifts its body while obstacles overlap the zone, so the
// character floats off surfaces instead of resting on them. The lift is shared among the
// overlapping obstacles, so it stays the same however many there are.
class Hover : public platform::Component {
public:
    static void describe(platform::ComponentTypeBuilder<Hover>& t);

private:
    void onOverlapBegin(const platform::Overlap& overlap) override;
    void onOverlapContinue(const platform::Overlap& overlap) override;
    void onOverlapEnd(const platform::Overlap& overlap) override;

    float up = 0.0f;
    platform::Ref<platform::Body> mainbody;
    int overlappingObjects = 0;
};
