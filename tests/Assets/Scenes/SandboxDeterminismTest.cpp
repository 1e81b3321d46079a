#include <gtest/gtest.h>

#include "support/Harness.h"

namespace {

std::string hashAfter(int frames) {
    support::Harness harness;
    EXPECT_TRUE(harness.loadScene("Sandbox")) << harness.lastError();
    harness.step(frames);
    EXPECT_EQ(harness.warningCount() + harness.errorCount(), 0) << harness.logText();
    return harness.stateHash();
}

// Box2D and our contact bookkeeping must not depend on addresses or container order: the same
// scene stepped the same way lands on the same bits.
TEST(SandboxDeterminism, SameHashAfterThreeThousandFrames) {
    std::string first = hashAfter(3000);
    EXPECT_EQ(first, hashAfter(3000));
    // The pendulum keeps the world moving, so the hash is not just the one of a world at rest.
    EXPECT_NE(first, hashAfter(2990));
}

}  // namespace
