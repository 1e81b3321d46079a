#pragma once

#include <filesystem>
#include <string>

// An assets folder whose stage holds its walls `copies` times: the shipped walls and copies of
// them side by side along x, `spacing` metres apart, each copy a new top-level object. Everything
// else is the source tree's own (linked, not copied), so the stage plays exactly as shipped and
// its committed flight still applies. Made afresh in the temporary folder by the constructor.
class StageCopies {
public:
    static constexpr float spacing = 80.0f;  // wider than the stage (Stage_3: 72 m of walls)

    StageCopies(const std::string& scene, int copies);

    const std::filesystem::path& assets() const { return assets_; }
    // Objects, colliders and sprites the copies added (0 for one copy).
    int addedObjects() const { return addedObjects_; }

private:
    std::filesystem::path assets_;
    int addedObjects_ = 0;
};
