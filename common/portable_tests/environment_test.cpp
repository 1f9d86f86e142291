// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/portable/environment.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qv::portable {
namespace {

// Compares the whole "NAME=value" text, so a name that is set to another value counts as not
// listed.
bool Listed(const std::string& entry) {
    const std::vector<std::string> entries = EnvironmentEntries();
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

TEST(Environment, SetValuesReadBackAndAreListedUntilUnset) {
    struct Case {
        const char* name;
        std::string value;
    };
    const Case cases[] = {
        {"QV_PORTABLE_TEST_PLAIN", "value"},
        {"QV_PORTABLE_TEST_SPACES", "a value = with spaces"},
        // Outside every ANSI code page at once: only a UTF-8 path keeps it.
        {"QV_PORTABLE_TEST_UTF8", "Messger\xC3\xA4t \xE6\xB3\xA2\xE5\xBD\xA2 \xF0\x9F\x93\x88"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SetEnvironment(c.name, c.value));
        EXPECT_EQ(GetEnvironment(c.name), c.value);
        // A value may hold "=" itself: the second case must appear as "QV_PORTABLE_TEST_SPACES=a
        // value = with spaces".
        EXPECT_TRUE(Listed(std::string(c.name) + "=" + c.value));
        ASSERT_TRUE(UnsetEnvironment(c.name));
        // This tells an unset name from one left set but empty; the listing check below looks only
        // for the old value.
        EXPECT_EQ(GetEnvironment(c.name), std::nullopt);
        EXPECT_FALSE(Listed(std::string(c.name) + "=" + c.value));
    }
}

TEST(Environment, ASecondSetReplacesTheValue) {
    ASSERT_TRUE(SetEnvironment("QV_PORTABLE_TEST_TWICE", "first"));
    ASSERT_TRUE(SetEnvironment("QV_PORTABLE_TEST_TWICE", "second"));
    EXPECT_EQ(GetEnvironment("QV_PORTABLE_TEST_TWICE"), "second");
    // A stale first entry left beside the new one would show here, even though the lookup above
    // finds "second".
    EXPECT_FALSE(Listed("QV_PORTABLE_TEST_TWICE=first"));
    // The environment belongs to the whole process, so a name left set would reach tests that run
    // later.
    UnsetEnvironment("QV_PORTABLE_TEST_TWICE");
}

TEST(Environment, AnUnknownNameHasNoValue) {
    EXPECT_EQ(GetEnvironment("QV_PORTABLE_TEST_NEVER_SET"), std::nullopt);
    // Removing a name that is not set counts as success.
    EXPECT_TRUE(UnsetEnvironment("QV_PORTABLE_TEST_NEVER_SET"));
}

}  // namespace
}  // namespace qv::portable
