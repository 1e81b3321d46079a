#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/services/LocalServices.h"
#include "support/PlatformHarness.h"

namespace services_test {

// A headless engine with the local services attached to it and a temporary data path;
// completions arrive only through the engine's frames.
class ServicesFixture : public ::testing::Test {
protected:
    ServicesFixture() { restart(); }
    ~ServicesFixture() override { services_.reset(); }

    // Makes a fresh set of services on the same data path, as a new process would.
    void restart(platform::LocalServicesSettings settings = {}) {
        if (services_) services_->detach();
        settings.dataPath = harness_.dataDir();
        services_ = std::make_unique<platform::LocalServices>(settings);
        services_->attach(harness_.engine());
    }

    // Frames until `answered` holds a value; fails the test (giving `none`) after 300 frames.
    template <class T>
    T await(std::optional<T>& answered, T none) {
        for (int i = 0; i < 300 && !answered; ++i) harness_.step();
        EXPECT_TRUE(answered.has_value()) << "no completion after 300 frames";
        return answered ? *answered : none;
    }
    template <class T>
    T await(std::optional<T>& answered) {
        return await(answered, T{});
    }
    platform::ServiceStatus await(std::optional<platform::ServiceStatus>& answered) {
        return await(answered, platform::ServiceStatus::failure("no answer"));
    }

    bool initialise() {
        std::optional<bool> ok;
        services_->core().initialise([&](platform::ServiceStatus s) { ok = s.ok(); });
        return await(ok);
    }

    support::PlatformHarness harness_;
    std::unique_ptr<platform::LocalServices> services_;
};

}  // namespace services_test
