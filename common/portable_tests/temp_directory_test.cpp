// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/portable/temp_directory.h"

#include <gtest/gtest.h>

#include <fstream>

namespace qv::portable {
namespace {

// Windows names the system's folder with a trailing separator.
std::filesystem::path SystemTempFolder() {
    // For "C:\Temp\" the filename is empty, so parent_path() gives "C:\Temp", the form that a new
    // folder's own parent_path() has in the comparison below.
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    return folder.has_filename() ? folder : folder.parent_path();
}

TEST(TempDirectory, EachCallGivesANewEmptyWritableFolderUnderTheSystemsOne) {
    std::error_code error;
    const std::filesystem::path first = MakeTempDirectory("qv-portable-test-", error);
    ASSERT_FALSE(error) << error.message();
    const std::filesystem::path second = MakeTempDirectory("qv-portable-test-", error);
    ASSERT_FALSE(error) << error.message();

    // Both folders exist by now, so equal paths would mean that the second call handed out a
    // folder already in use.
    EXPECT_NE(first, second);
    for (const std::filesystem::path& folder : {first, second}) {
        EXPECT_TRUE(std::filesystem::is_directory(folder));
        // Has to come before the write below, which puts a file in the folder.
        EXPECT_TRUE(std::filesystem::is_empty(folder));
        EXPECT_EQ(folder.parent_path(), SystemTempFolder());
        EXPECT_EQ(folder.filename().string().rfind("qv-portable-test-", 0), 0u) << folder;
        // The unnamed stream is destroyed at the end of the statement, which closes the file
        // before it is looked for and removed.
        std::ofstream(folder / "written") << "x";
        EXPECT_TRUE(std::filesystem::exists(folder / "written"));
        std::filesystem::remove_all(folder);
    }
}

}  // namespace
}  // namespace qv::portable
