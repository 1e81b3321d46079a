#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/core/Vec3.h"
#include "platform/scene/SceneFileError.h"
#include "platform/scene/SceneSpec.h"

namespace platform {

// Turns one JSON value into the form a field of a given kind takes, or throws SceneFileError
// naming the place and what was expected. The value forms are listed in docs/scene-files.md.
class FieldValueReader {
public:
    // In a template file a path may start at the template's root, written ".".
    explicit FieldValueReader(bool templateFile) : templateFile_(templateFile) {}

    FieldValue read(const nlohmann::json& value, const FieldInfo& field,
                    const FilePlace& place) const;

    static float readNumber(const nlohmann::json& value, const FilePlace& place);
    // [x, y] or [x, y, z]; a missing z is `z`.
    static Vec3 readVec3(const nlohmann::json& value, const FilePlace& place, float z);
    static bool readBool(const nlohmann::json& value, const FilePlace& place);
    static std::string readString(const nlohmann::json& value, const FilePlace& place);
    // The value as it appears in the file, shortened for a message.
    static std::string preview(const nlohmann::json& value);

private:
    FieldValue readOne(const nlohmann::json& value, FieldKind kind, const FilePlace& place) const;
    std::string readPath(const nlohmann::json& value, const FilePlace& place,
                         const char* expected) const;
    static Vec3 readVector(const nlohmann::json& value, const FilePlace& place, std::size_t most,
                           const char* forms, float z);
    static Color readColor(const nlohmann::json& value, const FilePlace& place);
    static int readInt(const nlohmann::json& value, const FilePlace& place);

    bool templateFile_;
};

}  // namespace platform
