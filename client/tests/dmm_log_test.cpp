// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/client/dmm_log.h"

#include <gtest/gtest.h>

#include <QVHardDll.h>

#include <fstream>
#include <sstream>

#include "qv/portable/temp_directory.h"

namespace qv::client {
namespace {

using namespace std::chrono_literals;

// Checks how multimeter readings become log lines and how the log file treats a path that is
// already taken. The first tests work on strings: whole lines, the header, and time stamps with
// their UTC offset. The file tests use a fresh temporary folder for each test and pass the opening
// time in, so the elapsed column can be foretold without waiting. The stamp's last two numbers are
// milliseconds and the offset in minutes.
const LocalTimeStamp kMorning{2027, 1, 4, 3, 35, 26, 7, 60};

TEST(DmmLog, EachReadingIsOneLineUnderTheHeader) {
    // The value column keeps the base unit while the shown column is scaled: -0.001234 V is shown
    // as -1.234 mV. The reading's own time, 9.0, appears in no line; elapsed comes from the entry.
    // A missing reading keeps its four empty columns, so every line has the same number of fields.
    const struct {
        DmmLogEntry entry;
        const char* line;
    } cases[] = {
        {{kMorning, 0.25, DmmReading{9.0, QV_DMM_DC_VOLTAGE, -0.001234, false}},
         "2027-01-04T03:35:26.007+01:00,0.25,dcv,-0.001234,V,-1.234 mV,ok\n"},
        {{kMorning, 1.5, DmmReading{9.0, QV_DMM_RESISTANCE, 4700.0, false}},
         "2027-01-04T03:35:26.007+01:00,1.5,ohm,4700,Ohm,4.7 kOhm,ok\n"},
        // An over-range reading has no number, whatever the meter sent with it.
        {{kMorning, 2.0, DmmReading{9.0, QV_DMM_RESISTANCE, 1023.0, true}},
         "2027-01-04T03:35:26.007+01:00,2,ohm,,Ohm,OL,over_range\n"},
        {{kMorning, 3.0, std::nullopt}, "2027-01-04T03:35:26.007+01:00,3,,,,,missing\n"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        WriteDmmLogEntry(c.entry, out);
        EXPECT_EQ(out.str(), c.line);
    }
    std::ostringstream header;
    WriteDmmLogHeader(header);
    EXPECT_EQ(header.str(), "time,elapsed_s,function,value,unit,shown,state\n");
}

TEST(DmmLog, TimeStampCarriesItsOffsetEitherSideOfUtc) {
    // The sign belongs to the whole offset, and hours and minutes are split from its magnitude:
    // -210 is 3 * 60 + 30, so -03:30, not -04:30.
    const struct {
        LocalTimeStamp stamp;
        const char* text;
    } cases[] = {
        {{2027, 1, 4, 3, 35, 26, 7, 0}, "2027-01-04T03:35:26.007+00:00"},
        {{2026, 12, 31, 23, 59, 59, 999, -210}, "2026-12-31T23:59:59.999-03:30"},
        {{2027, 6, 1, 12, 0, 0, 0, 345}, "2027-06-01T12:00:00.000+05:45"},
    };
    for (const auto& c : cases) EXPECT_EQ(IsoTimeText(c.stamp), c.text);
}

// Whatever the machine's zone, the local time less its offset is the instant.
TEST(DmmLog, LocalStampLessItsOffsetIsTheInstant) {
    const auto instant = std::chrono::system_clock::time_point(std::chrono::milliseconds(1799112926123));
    const LocalTimeStamp stamp = LocalTimeStampOf(instant);
    EXPECT_EQ(stamp.millisecond, 123);
    const int minutesOfDay = stamp.hour * 60 + stamp.minute - stamp.utcOffsetMinutes;
    // 2027-01-04T01:35:26.123Z
    EXPECT_EQ((minutesOfDay + 24 * 60) % (24 * 60), 1 * 60 + 35);
    // Holds in any zone because the offset is in whole minutes.
    EXPECT_EQ(stamp.second, 26);
}

class DmmLogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::error_code error;
        folder_ = portable::MakeTempDirectory("dmm_log_", error);
        ASSERT_FALSE(error);
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        std::filesystem::remove_all(folder_, ignored);
    }
    static std::string Text(const std::filesystem::path& path) {
        // Binary mode stops line ends from being translated, so the text is compared as it was
        // written.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::path folder_;
};

TEST_F(DmmLogFileTest, ElapsedCountsFromTheOpeningAndAppendKeepsOneHeader) {
    const std::filesystem::path path = folder_ / "log.csv";
    const auto opened = std::chrono::steady_clock::time_point(100s);
    const DmmReading reading{0.0, QV_DMM_DC_VOLTAGE, 1.5, false};
    {
        DmmLogFile log(path, DmmLogExisting::kRefuse, opened);
        log.Write(reading, std::chrono::system_clock::now(), opened + 1500ms);
        EXPECT_EQ(log.linesWritten(), 1);
    }
    EXPECT_THROW(
        {
            try {
                DmmLogFile refused(path, DmmLogExisting::kRefuse);
            } catch (const DmmLogError& error) {
                EXPECT_TRUE(error.exists());
                // Rethrown so that EXPECT_THROW still sees the exception after its details have
                // been checked.
                throw;
            }
        },
        DmmLogError);
    {
        DmmLogFile log(path, DmmLogExisting::kAppend, opened);
        log.Write(std::nullopt, std::chrono::system_clock::now(), opened + 2s);
    }
    const std::string text = Text(path);
    // rfind from position 0 can only match at the start, so this asks whether the text begins with
    // the header.
    EXPECT_EQ(text.rfind("time,", 0), 0u);
    EXPECT_EQ(text.find("time,", 1), std::string::npos);
    EXPECT_NE(text.find(",1.5,dcv,1.5,V,1.5 V,ok\n"), std::string::npos) << text;
    EXPECT_NE(text.find(",2,,,,,missing\n"), std::string::npos) << text;
    DmmLogFile replaced(path, DmmLogExisting::kReplace, opened);
    // The log is still open here, so the header must have reached the file by the end of the
    // constructor.
    EXPECT_EQ(Text(path), "time,elapsed_s,function,value,unit,shown,state\n");
}

TEST_F(DmmLogFileTest, AFolderThatIsNotThereIsRefusedWithItsName) {
    try {
        DmmLogFile log(folder_ / "no" / "log.csv", DmmLogExisting::kRefuse);
        FAIL();
    } catch (const DmmLogError& error) {
        // Tells this failure apart from the refusal of a file that is already there.
        EXPECT_FALSE(error.exists());
        EXPECT_NE(std::string(error.what()).find("log.csv"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace qv::client
