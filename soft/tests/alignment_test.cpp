// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "QVSoftDll.h"
#include "capture_fixture.h"

using qv::soft::test::capture;

namespace {

using Pos = std::array<std::int32_t, 4>;

Pos old_form(std::uint32_t tb, std::uint32_t ref, Pos p, std::uint32_t model) {
    dsoGetSoftTriggerPos(tb, ref, p.data(), model);
    return p;
}

Pos new_form(std::uint16_t tb, std::uint16_t ref, std::uint16_t mask, Pos p, std::uint32_t model) {
    auto ctl = capture(1200, 50, tb, mask);
    ctl.triggerSource = ref;
    dsoGetSoftTriggerPosNew(&ctl, p.data(), model);
    return p;
}

Pos at(std::uint16_t ref, std::int32_t value, std::int32_t others = -1) {
    Pos p{others, others, others, others};
    p[ref] = value;
    return p;
}

TEST(Alignment, RuleForOtherCodes) {
    EXPECT_EQ(old_form(0, 1, at(1, 10000), 1), (Pos{10950, 10000, 10950, 10000}));
    EXPECT_EQ(new_form(0, 1, 0xF, at(1, 10000), 1), (Pos{10950, 10000, 10950, 10000}));
    EXPECT_EQ(old_form(7, 2, at(2, 100), 0), (Pos{100, 95, 100, 95}));
    // 537 in the new form and 584 in the new form both follow the rule.
    EXPECT_EQ(new_form(0, 0, 0xF, at(0, 5000), 584), (Pos{5000, 4050, 5000, 4050}));
    EXPECT_EQ(new_form(3, 3, 0xF, at(3, 5000), 537), (Pos{5100, 5000, 5100, 5000}));
}

TEST(Alignment, SlowTimeBaseCopiesTheReferenceIntoTheFirstPair) {
    for (std::uint32_t model : {279u, 535u, 537u, 1u}) {
        EXPECT_EQ(old_form(8, 2, Pos{1, 2, 300, 4}, model), (Pos{300, 300, 300, 4})) << model;
        EXPECT_EQ(new_form(9, 2, 0xF, Pos{1, 2, 300, 4}, model), (Pos{300, 300, 300, 4})) << model;
    }
    // Only the low 16 bits of the time base count: 0x10000 is time base 0.
    EXPECT_EQ(old_form(0x10000, 1, at(1, 10000), 1), (Pos{10950, 10000, 10950, 10000}));
    EXPECT_EQ(old_form(8, 0, Pos{7, 2, 3, 4}, 1), (Pos{7, 7, 3, 4}));
}

TEST(Alignment, ReferenceOutsideTheFourChannelsChangesNothing) {
    for (std::uint32_t tb : {0u, 9u})
        for (std::uint32_t ref : {4u, 0xFFFFu}) {
            EXPECT_EQ(old_form(tb, ref, Pos{1, 2, 3, 4}, 535), (Pos{1, 2, 3, 4}));
            EXPECT_EQ(new_form(static_cast<std::uint16_t>(tb), static_cast<std::uint16_t>(ref), 0xF, Pos{1, 2, 3, 4}, 535),
                      (Pos{1, 2, 3, 4}));
        }
    // Reference compared on 16 bits: 0x10001 is channel index 1.
    EXPECT_EQ(old_form(0, 0x10001, at(1, 10000), 1), (Pos{10950, 10000, 10950, 10000}));
}

TEST(Alignment, GroupsOfTheFirstForm) {
    struct Case {
        std::uint32_t model, tb, ref;
        Pos want;
    };
    const Case cases[] = {
        {535, 0, 0, {1000, -100, 600, -250}},   {536, 0, 0, {1000, -100, 600, -250}},
        {584, 0, 0, {1000, -100, 600, -250}},   {537, 6, 0, {1000, 993, 943, 955}},
        {279, 0, 3, {2400, 1200, 1950, 1000}},  {279, 7, 2, {1000, 995, 1000, 995}},
        {535, 5, 0, {1000, 1105, 1130, 1100}},  {537, 2, 3, {1768, 1578, 1190, 1000}},
        {0x10000 + 537, 1, 1, {1400, 1000, 270, -140}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(old_form(c.tb, c.ref, at(static_cast<std::uint16_t>(c.ref), 1000), c.model), c.want)
            << c.model << " " << c.tb << " " << c.ref;
}

TEST(Alignment, Group535ByChannelPattern) {
    struct Case {
        std::uint16_t tb, ref, mask;
        Pos offsets;
    };
    const Case cases[] = {
        // Channel 1 reference, channel 2 off / on, channels 3 and 4 both on.
        {0, 0, 0b1101, {0, -100, 600, -360}},
        {0, 0, 0b1111, {0, -1040, -340, -1300}},
        {0, 0, 0b0001, {0, -100, 600, -360}},    // neither of the other pair: same column as both
        {0, 0, 0b0101, {0, -100, -360, -100}},   // lower channel of the other pair only
        {0, 0, 0b1011, {0, -1040, -1040, -1300}},  // upper only, partner on
        {0, 0, 0b1100, {0, -100, 600, -360}},    // the reference's own bit does not matter
        {1, 2, 0b1010, {-480, -310, 0, -480}},   // reference 2: partner 3 on, other pair upper only
        {3, 3, 0b0001, {75, 35, 35, 0}},         // reference 3, partner off, lower of (0, 1) only
        {4, 1, 0b0011, {55, 0, 35, -5}},
        {5, 2, 0b0000, {15, -20, 0, -20}},
        {6, 3, 0b0101, {10, 20, 20, 0}},
        {7, 0, 0b1111, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Pos want;
        for (int i = 0; i < 4; ++i) want[i] = 1000 + c.offsets[i];
        EXPECT_EQ(new_form(c.tb, c.ref, c.mask, at(c.ref, 1000), 535), want) << c.tb << " " << c.ref << " " << c.mask;
    }
    // The first form ignores the pattern: 0 / -1100 / -400 / -1250 either way.
    EXPECT_EQ(old_form(0, 0, at(0, 0), 535), (Pos{0, -1100, -400, -1250}));
}

TEST(Alignment, SumsWrapInThirtyTwoBits) {
    EXPECT_EQ(old_form(0, 1, at(1, INT32_MAX), 1), (Pos{INT32_MIN + 949, INT32_MAX, INT32_MIN + 949, INT32_MAX}));
}

}  // namespace
