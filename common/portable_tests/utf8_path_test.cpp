// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/portable/utf8_path.h"

#include <gtest/gtest.h>

#include <cstring>

#include "qv/portable/file_descriptor.h"
#include "qv/portable/temp_directory.h"

namespace qv::portable {
namespace {

// Names a user may give on a command line, as UTF-8 bytes.
const char* const kNames[] = {
    "firmware.dfu",
    "Messger\xC3\xA4t V2.dfu",               // Latin-1 range
    "\xE6\xB3\xA2\xE5\xBD\xA2.csv",          // CJK
    "\xD0\xBA\xD0\xB0\xD0\xB4\xD1\x80.npy",  // Cyrillic
    "plot \xF0\x9F\x93\x88.png",             // outside the BMP: a surrogate pair in UTF-16
};

// Gives each test a new folder of its own and removes it with its contents afterwards, so names
// left by one test cannot affect another.
class Utf8Path : public ::testing::Test {
protected:
    void SetUp() override {
        std::error_code error;
        folder_ = MakeTempDirectory("qv-utf8-path-", error);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test works with an
        // unset folder_.
        ASSERT_FALSE(error) << error.message();
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

TEST_F(Utf8Path, TextGoesThroughAPathUnchanged) {
    for (const char* name : kNames) {
        EXPECT_EQ(Utf8OfPath(PathFromUtf8(name)), name);
        // The slash must be the only place where the path splits: the bytes of a multi-byte UTF-8
        // character are all 0x80 or above and never look like a separator.
        EXPECT_EQ(Utf8OfPath(PathFromUtf8(std::string("folder/") + name).filename()), name);
    }
}

TEST_F(Utf8Path, AFileMadeUnderAUtf8NameIsListedAndReadUnderIt) {
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        const std::filesystem::path path = folder_ / PathFromUtf8(name);
        std::FILE* file = OpenFile(path, "wb");
        ASSERT_NE(file, nullptr);
        std::fputs(name, file);
        std::fclose(file);

        bool listed = false;
        // Files of earlier names are still in the folder, so the loop looks for one match among
        // the entries instead of expecting a single one.
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            listed = listed || Utf8OfPath(entry.path().filename()) == name;
        }
        EXPECT_TRUE(listed);

        const int fd = OpenForReading(path);
        ASSERT_GE(fd, 0);
        char back[64] = {};
        // Reading one byte less than the buffer keeps its last zero as the terminator for the
        // comparison below. The lengths are in bytes: the longest name here takes 17.
        EXPECT_EQ(::read(fd, back, sizeof back - 1), static_cast<long>(std::strlen(name)));
        ::close(fd);
        EXPECT_STREQ(back, name);
    }
}

TEST_F(Utf8Path, AMissingFileOpensToNothing) {
    EXPECT_EQ(OpenFile(folder_ / "missing", "rb"), nullptr);
    EXPECT_LT(OpenForReading(folder_ / "missing"), 0);
}

}  // namespace
}  // namespace qv::portable
