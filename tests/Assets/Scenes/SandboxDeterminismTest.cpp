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
// scene stepped the same way lands on the same bits, and on the bits it landed on when this was
// written, in a sanitizer Debug build and a Release build alike. A change to the physics that is
// meant updates the expected hash (tests/runs/README.md).
TEST(SandboxDeterminism, SameHashAfterThreeThousandFrames) {
    std::string first = hashAfter(3000);
    EXPECT_EQ(first, hashAfter(3000));
    EXPECT_EQ(first, "ab8b8da4ed0daf75");
    // The pendulum keeps the world moving, so the hash is not just the one of a world at rest.
    EXPECT_NE(first, hashAfter(2990));
}

}  // namespace
