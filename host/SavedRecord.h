#pragma once

#include <filesystem>
#include <string>

#include "platform/services/ServiceFailures.h"

namespace host {

// The save record as stored in the local saved games under a data path, reached without an
// engine or a scene: the services are started and the player signed in as the game does, and
// every completion is delivered as soon as it is asked for.
class SavedRecord {
public:
    // The saved game DataManager keeps the record in.
    static constexpr const char* savedGameName = "file.dat";

    // Reads the stored text into `text` (empty when nothing was ever stored), writing nothing in
    // the data path: it may be read-only, and a game may be running on it. False with the
    // reason when the services, the sign-in, the open or the read fail.
    static bool read(const std::filesystem::path& dataPath,
                     const platform::ServiceFailures& failures, std::string& text,
                     std::string& error);
    // Stores `text` in one commit; the copy it replaces becomes the last known good one. False
    // with the reason on any failure, the stored record then as it was (a game running on the
    // data path holds its lock: refused). Makes the data path when it is missing.
    static bool write(const std::filesystem::path& dataPath,
                      const platform::ServiceFailures& failures, const std::string& text,
                      std::string& error);
};

}  // namespace host
