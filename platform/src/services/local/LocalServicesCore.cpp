/*
 * Opens the saved-game store from a task queued on the context and marks the context initialised
 * once the store is open, which is what initialised() reports.
 */
#include "services/local/LocalServicesCore.h"

#include "services/local/LocalContext.h"

namespace platform {

void LocalServicesCore::initialise(std::function<void(ServiceStatus)> done) {
    context_.laterOnStore([this, done = std::move(done)](bool lastTry) {
        if (!context_.store.isOpen()) {
            std::string error;
            const auto access = context_.settings.readOnly ? SavedGameStore::Access::ReadOnly
                                                           : SavedGameStore::Access::ReadWrite;
            if (!context_.store.open(context_.settings.dataPath / "saves.sqlite", error, access)) {
                // A busy store ends this run with false and without calling `done`, so the task
                // can run again; on the last try the failure goes to `done`.
                if (context_.store.busy() && !lastTry) return false;
                if (done) done(ServiceStatus::failure(error));
                return true;
            }
        }
        context_.initialised = true;
        if (done) done(ServiceStatus::success());
        return true;
    });
}

bool LocalServicesCore::initialised() const {
    return context_.initialised;
}

}  // namespace platform
