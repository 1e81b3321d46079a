/*
 * Opens the store's database file and then marks the shared context as initialised.
 */
#include "services/local/LocalServicesCore.h"

#include "services/local/LocalContext.h"

namespace platform {

void LocalServicesCore::initialise(std::function<void(ServiceStatus)> done) {
    context_.later([this, done = std::move(done)] {
        // A repeated call keeps the open store and reports success again.
        if (!context_.store.isOpen()) {
            std::string error;
            if (!context_.store.open(context_.settings.dataPath / "saves.sqlite", error)) {
                if (done) done(ServiceStatus::failure(error));
                return;
            }
        }
        // Reached only with an open store; a failed open returns earlier, so initialise can be
        // called again.
        context_.initialised = true;
        if (done) done(ServiceStatus::success());
    });
}

bool LocalServicesCore::initialised() const {
    return context_.initialised;
}

}  // namespace platform
