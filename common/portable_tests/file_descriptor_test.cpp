// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/portable/file_descriptor.h"

#include <gtest/gtest.h>

#include "qv/portable/temp_directory.h"
#include "qv/portable/utf8_path.h"

namespace qv::portable {
namespace {

// Checks that CreateFileBeside gives a new, empty file in the target's own folder, and that a
// failed call leaves the path it would fill empty. The returned descriptor is then written to,
// passed to SyncToDisk and closed, inside a temporary folder that goes at the end.
TEST(FileDescriptor, FilesBesideATargetAreNewDistinctAndNextToIt) {
    std::error_code error;
    const std::filesystem::path folder = MakeTempDirectory("qv-beside-", error);
    ASSERT_FALSE(error);
    const std::filesystem::path target = folder / PathFromUtf8("image \xC3\xA4.dfu");

    std::filesystem::path first;
    std::filesystem::path second;
    const int a = CreateFileBeside(target, first);
    // The first file still exists here, so the same target must lead to a second name.
    const int b = CreateFileBeside(target, second);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_NE(first, second);
    for (const std::filesystem::path& made : {first, second}) {
        EXPECT_EQ(made.parent_path(), folder);
        // Searching backwards from position 0 can match only there, which makes this a prefix
        // test.
        EXPECT_EQ(Utf8OfPath(made.filename()).rfind(Utf8OfPath(target.filename()), 0), 0u);
        EXPECT_EQ(std::filesystem::file_size(made), 0u);
    }
#ifndef _WIN32
    // mkostemp creates with mode 0600; this bit is present only because of the fchmod to 0644.
    EXPECT_NE(std::filesystem::status(first).permissions() & std::filesystem::perms::others_read,
              std::filesystem::perms::none);
#endif
    EXPECT_EQ(::write(a, "data", 4), 4);
    EXPECT_TRUE(SyncToDisk(a));
    ::close(a);
    ::close(b);
    EXPECT_EQ(std::filesystem::file_size(first), 4u);
    EXPECT_FALSE(SyncToDisk(-1));
    std::filesystem::remove_all(folder);
}

TEST(FileDescriptor, NoFileIsMadeInAFolderThatIsNotThere) {
    std::filesystem::path created;
    EXPECT_LT(CreateFileBeside(std::filesystem::temp_directory_path() / "qv-no-such-folder" / "x.dfu", created), 0);
    EXPECT_TRUE(created.empty());
}

}  // namespace
}  // namespace qv::portable
