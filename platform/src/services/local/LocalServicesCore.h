#pragma once

#include "platform/services/ServicesCore.h"

namespace platform {

struct LocalContext;

// Opens the saved-game store under the data path; the other services need it.
class LocalServicesCore final : public ServicesCore {
public:
    explicit LocalServicesCore(LocalContext& context) : context_(context) {}
    void initialise(std::function<void(ServiceStatus)> done) override;
    bool initialised() const override;

private:
    LocalContext& context_;
};

}  // namespace platform
