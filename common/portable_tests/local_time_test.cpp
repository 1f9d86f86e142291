// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/portable/local_time.h"

#include <gtest/gtest.h>

namespace qv::portable {
namespace {

// mktime is the inverse of the local calendar time whatever the zone, so a
// round trip checks the fields without knowing the machine's zone.
TEST(LocalTime, GoesBackToTheSameInstantThroughMktime) {
    const std::time_t instants[] = {0, 86399, 951782400 /* 29 Feb 2000 */, 1700000000, 2147483647};
    for (std::time_t when : instants) {
        SCOPED_TRACE(static_cast<long long>(when));
        std::optional<std::tm> local = LocalTime(when);
        ASSERT_TRUE(local.has_value());
        EXPECT_GE(local->tm_hour, 0);
        EXPECT_LE(local->tm_hour, 23);
        EXPECT_EQ(std::mktime(&*local), when);
    }
}

TEST(LocalTime, SecondsWithinTheMinuteAreTheInstantsOwn) {
    // No zone has an offset in seconds any more: the seconds field follows
    // the instant directly.
    for (std::time_t when : {std::time_t{1700000000}, std::time_t{1700000037}, std::time_t{1700000059}}) {
        std::optional<std::tm> local = LocalTime(when);
        ASSERT_TRUE(local.has_value());
        EXPECT_EQ(local->tm_sec, static_cast<int>(when % 60));
    }
}

}  // namespace
}  // namespace qv::portable
