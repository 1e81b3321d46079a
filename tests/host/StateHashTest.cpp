/*
 * Checks the hash used to compare the state of two runs: first the algorithm against known values,
 * then what a scene's hash covers. The second test builds a fresh scene for each variation and
 * hashes it without stepping, so a difference can come only from the changed field.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "host/StateHash.h"
#include "platform/physics/Body.h"
#include "support/Harness.h"

namespace {

TEST(StateHash, IsFnv1aOverExactBits) {
    host::StateHash empty;
    EXPECT_EQ(empty.hex(), "cbf29ce484222325");
    host::StateHash a;
    a.addBytes("a", 1);
    EXPECT_EQ(a.hex(), "af63dc4c8601ec8c");

    // The two zeros compare equal as floats but differ in the sign bit, so the hash must take the
    // bits and not the value.
    host::StateHash zero, negativeZero;
    zero.addFloat(0.0f);
    negativeZero.addFloat(-0.0f);
    EXPECT_NE(zero.value(), negativeZero.value());
}

TEST(StateHash, CoversEveryBodysStateInHierarchyOrder) {
    support::Harness harness;
    // The defaults describe the base scene; each variation below changes one field.
    struct Change {
        float x = 2.0f;
        float spin = 45.0f;
        float helperX = 0.0f;
        bool swap = false;
    };
    auto hashOf = [&](const Change& c) {
        auto scene = std::make_unique<platform::Scene>(harness.engine(), "Hash");
        auto& first = scene->createObject("A");
        auto& second = scene->createObject("B");
        // The body called a is added first in both cases, so with swap only its place in the
        // hierarchy differs, not the order of creation.
        auto& a = (c.swap ? second : first).addComponent<platform::Body>();
        auto& b = (c.swap ? first : second).addComponent<platform::Body>();
        a.object().setPosition({c.x, 1.0f, 0.0f});
        a.setAngularVelocity(c.spin);
        b.object().setRotation(30.0f);
        b.setVelocity({0.0f, -1.5f});
        scene->createObject("Helper").setPosition({c.helperX, 0.0f, 0.0f});
        harness.engine().setScene(std::move(scene));
        return harness.stateHash();
    };
    const std::string base = hashOf({});
    EXPECT_EQ(base.size(), 16u);
    EXPECT_EQ(hashOf({}), base);
    Change helperMoved;
    helperMoved.helperX = 5.0f;
    EXPECT_EQ(hashOf(helperMoved), base) << "an object without a body counts";

    Change oneUlp, spin, swapped;
    // The next float above 2, about 2.0000002, is the smallest change a position there can have.
    oneUlp.x = std::nextafter(2.0f, 3.0f);
    spin.spin = 44.0f;
    swapped.swap = true;
    EXPECT_NE(hashOf(oneUlp), base) << "position";
    EXPECT_NE(hashOf(spin), base) << "angular velocity";
    EXPECT_NE(hashOf(swapped), base) << "order";
}

}  // namespace
