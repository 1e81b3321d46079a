#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"
#include "platform/scene/FieldInfo.h"

namespace platform {

// Calls `use` once with the field at `address` as the C++ type its kind stands for: bool, int,
// float, std::string, Vec2, Vec3 or Color (the reverse of FieldTraits). References and lists are
// not plain values (they need their FieldInfo), so for them `use` is not called.
template <class Use>
void withTypedField(FieldKind kind, void* address, Use&& use) {
    switch (kind) {
        case FieldKind::Bool:
            use(*static_cast<bool*>(address));
            break;
        case FieldKind::Int:
            use(*static_cast<int*>(address));
            break;
        case FieldKind::Float:
            use(*static_cast<float*>(address));
            break;
        case FieldKind::String:
            use(*static_cast<std::string*>(address));
            break;
        case FieldKind::Vec2:
            use(*static_cast<Vec2*>(address));
            break;
        case FieldKind::Vec3:
            use(*static_cast<Vec3*>(address));
            break;
        case FieldKind::Color:
            use(*static_cast<Color*>(address));
            break;
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
        case FieldKind::List:
            break;
    }
}

}  // namespace platform
