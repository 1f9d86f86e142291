// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/portable/console.h"

#include <gtest/gtest.h>

#include "qv/portable/temp_directory.h"
#include "qv/portable/utf8_path.h"

namespace qv::portable {
namespace {

TEST(Console, AFileIsNoTerminalAndTakesBytesInBinaryModeAsTheyAre) {
    std::error_code error;
    const std::filesystem::path folder = MakeTempDirectory("qv-console-", error);
    ASSERT_FALSE(error);
    const std::filesystem::path path = folder / "bytes";
    // The mode has no "b", so on Windows the stream starts in text mode and the size checked below
    // depends on UseBinaryMode.
    std::FILE* file = OpenFile(path, "w");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(IsTerminal(file));
    UseBinaryMode(file);
    std::fputs("a\nb\n", file);
    std::fclose(file);
    // Two letters and two line feeds; a CR before each line feed would give 6. fclose has flushed
    // the buffer by now.
    EXPECT_EQ(std::filesystem::file_size(path), 4u);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace qv::portable
