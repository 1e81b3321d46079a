/*
 * Gives the fuzz targets their shared fixtures: the assets path, a registry and the shipped
 * settings. The last two are built on first use and kept for later inputs, so the cost is paid
 * once per process.
 */
#include "FuzzAssets.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "host/GameComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/ProjectSettingsReader.h"

namespace fuzz {

std::filesystem::path assetsPath() {
    return SKYROTOR_SOURCE_ASSETS;
}

const platform::ComponentRegistry& registry() {
    static platform::ComponentRegistry all;
    // A static initialiser runs once, so repeated calls do not register the components again.
    static const bool registered = (host::registerAllComponents(all), true);
    (void)registered;
    return all;
}

const platform::ProjectSettings& shippedSettings() {
    static const platform::ProjectSettings settings = [] {
        const std::filesystem::path file = assetsPath() / "ProjectSettings.json";
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // Settings that cannot be read end the process with a message, so callers always receive a
        // usable object.
        try {
            return platform::ProjectSettingsReader::read(text.str(), file.string());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "fuzz: %s\n", e.what());
            std::abort();
        }
    }();
    return settings;
}

}  // namespace fuzz
