#pragma once

#include <functional>

#include "platform/services/ServiceStatus.h"

namespace platform {

// The services' common start: game services, ads and analytics are usable once it completed
// successfully. Completions run on the game thread, at a frame's begin point, never inside the
// call.
class ServicesCore {
public:
    virtual ~ServicesCore() = default;

    // Starts the services; `done` gets the outcome. Calling it again is allowed and completes
    // again (at once successfully when already started).
    virtual void initialise(std::function<void(ServiceStatus)> done) = 0;
    // Whether an initialisation has completed successfully.
    virtual bool initialised() const = 0;
};

}  // namespace platform
