// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The log line format, the system clock, the DFU stand-in, the decimal value
// and the named messages against the expected texts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "qv/updater/decimal_value.h"
#include "qv/updater/update_log.h"
#include "qv/updater/workflow_messages.h"
#include "expected_log_texts.h"
#include "workflow_fakes.h"

namespace qv::updater::test {
namespace {

using ::testing::ElementsAre;

// Fields below 10 are padded with a zero, so an in-range stamp with its two spaces is 10
// characters long. FakeView::StripStamp cuts off exactly that many, so a change of this format
// must be made there too.
TEST(FormatLogLine, TwoDigitFieldsAndTwoSpaces) {
    EXPECT_EQ(FormatLogLine({9, 5, 3}, "Server is connected"), "09:05:03  Server is connected");
    // An empty text still gets the stamp and both spaces.
    EXPECT_EQ(FormatLogLine({23, 59, 59}, ""), "23:59:59  ");
    EXPECT_EQ(FormatLogLine({0, 0, 0}, "x"), "00:00:00  x");
}

TEST(FormatLogLine, ControlCharactersAndZeroBytesStay) {
    EXPECT_EQ(FormatLogLine({12, 0, 1}, "\tA\r\nB"), "12:00:01  \tA\r\nB");
    // Both lengths are given by hand because the zero byte would end a plain literal: 3 for the
    // text, and 8 for the stamp plus 2 spaces plus 3, which is 13, for the line.
    EXPECT_EQ(FormatLogLine({12, 0, 1}, std::string_view("a\0b", 3)), std::string("12:00:01  a\0b", 13));
}

TEST(FormatLogLine, OutOfRangeFieldsAreWrittenWhole) {
    // The smallest int is written as a difference because 2147483648 itself does not fit in a
    // 32-bit int. Two digits are a minimum width, not a limit: 100 keeps its three digits and -1
    // gets no zero.
    EXPECT_EQ(FormatLogLine({-2147483647 - 1, 100, -1}, "t"), "-2147483648:100:-1  t");
}

// The engine's texts with line feeds and carriage returns, as a terminal
// or a list shows them.
TEST(DisplayLines, EachLineOfAnEntryGetsTheEntrysStamp) {
    // Each pair is a log entry and the lines it must become. Carriage returns and line feeds both
    // split, and blank pieces vanish, so "\r\n\n" leaves no gap. An entry with nothing but blank
    // pieces still yields one line, the stamp without its spaces. The last row has a stamp wider
    // than 10 characters, so the split cannot count on a fixed width, and the "kept  as it is" row
    // shows that later double spaces belong to the text.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"10:00:01  Server is connected", {"10:00:01  Server is connected"}},
        {"10:00:01  \nUpgrade successful !\n", {"10:00:01  Upgrade successful !"}},
        {"10:00:02  \rTarget 00: Upgrading - Erase Phase (40%)...", {"10:00:02  Target 00: Upgrading - Erase Phase (40%)..."}},
        {"10:00:03  Target: 00\nError Code: Bad parameter\r\n\nDFU State: dfuERROR\n",
         {"10:00:03  Target: 00", "10:00:03  Error Code: Bad parameter", "10:00:03  DFU State: dfuERROR"}},
        {"10:00:04  \tkept  as it is", {"10:00:04  \tkept  as it is"}},
        {"10:00:05  \r\n\n", {"10:00:05"}},
        {"10:00:05  ", {"10:00:05"}},
        {"-2147483648:100:-1  a\nb", {"-2147483648:100:-1  a", "-2147483648:100:-1  b"}},
    };
    // The entry is added to the failure message, since the loop gives no other hint which pair
    // failed.
    for (const auto& [line, expected] : cases) EXPECT_EQ(DisplayLines(line), expected) << line;
}

// Keeps the lines in the order they arrive. It has no lock, unlike the doubles in
// workflow_fakes.h, so it suits logs written and read on one thread.
class RecordingSink final : public LogSink {
public:
    void AppendLogLine(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

TEST(UpdateLog, StampsEachLineWithTheClocksTimeOfDay) {
    RecordingSink sink;
    // No trace is wanted here, hence the null pointer. Pauses move this clock's virtual time and
    // return at once.
    FakeClock clock(nullptr, {23, 59, 58});
    UpdateLog log(sink, clock);
    log.Append("first");
    // 1500 ms after 23:59:58 is 23:59:59.5, and the clock drops the half second. It is not lost:
    // the next 1000 ms make 2500 in all, 2 whole seconds, which carries the time past midnight to
    // 00:00:00.
    clock.Pause(1500);
    log.Append("second");
    clock.Pause(1000);
    log.Append("third");
    EXPECT_THAT(sink.lines, ElementsAre("23:59:58  first", "23:59:59  second", "00:00:00  third"));
}

TEST(SystemClock, PausesAndTellsTheLocalTimeOfDay) {
    WorkflowClock& clock = SystemClock();
    // Measured with the steady clock, because the time of day may be set back or forward during
    // the pause.
    const auto before = std::chrono::steady_clock::now();
    clock.Pause(20);
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(20));
    const TimeOfDay now = clock.Now();
    EXPECT_GE(now.hour, 0);
    EXPECT_LE(now.hour, 23);
    EXPECT_GE(now.minute, 0);
    EXPECT_LE(now.minute, 59);
    EXPECT_GE(now.second, 0);
    // 60 is allowed because the C library's seconds field leaves room for a leap second.
    EXPECT_LE(now.second, 60);
    // Repeated calls must return the same object, so a reference kept by a caller stays good.
    EXPECT_EQ(&SystemClock(), &clock);
}

TEST(NoDfuProgrammer, FindsNothingUpgradesNothingAndLogsNothing) {
    RecordingSink sink;
    // The real clock does no harm to the result, as no line is expected and so no stamp is
    // compared.
    UpdateLog log(sink, SystemClock());
    DfuProgrammer& dfu = NoDfuProgrammer();
    EXPECT_EQ(dfu.CountDfuDevices(log), 0);
    EXPECT_FALSE(dfu.UpgradeArmFirmware("/tmp/2019060101.dfu", log));
    dfu.LeaveDfuMode(log);
    // ElementsAre without arguments matches an empty list.
    EXPECT_THAT(sink.lines, ElementsAre());
}

// Reading skips leading blanks, takes one sign and stops at the first character that is not a
// digit. Text without digits gives 0, so a caller cannot tell it from a real "0".
TEST(DecimalValue, LeadingDigitsAfterSpaceAndSign) {
    EXPECT_EQ(DecimalValue("2019060101"), 2019060101);
    EXPECT_EQ(DecimalValue("  \t-42abc"), -42);
    EXPECT_EQ(DecimalValue("+7,"), 7);
    EXPECT_EQ(DecimalValue("v12"), 0);
    EXPECT_EQ(DecimalValue(""), 0);
    EXPECT_EQ(DecimalValue("-"), 0);
    // Values beyond the int range stop at its nearest end instead of wrapping, so an overlong
    // version still compares as very large.
    EXPECT_EQ(DecimalValue("99999999999"), 2147483647);
    EXPECT_EQ(DecimalValue("-99999999999"), -2147483647 - 1);
}

TEST(Language, EnglishAtStartAndChosenWhenAsked) {
    // g_language is shared by the whole process. This holds only while tests that ran earlier have
    // put English back, as WorkflowTest does in SetUp and TearDown.
    EXPECT_EQ(g_language.load(), Language::English);
    constexpr Bilingual text{"Start", "开始"};
    EXPECT_STREQ(text.In(Language::Chinese), "开始");
    // Now() looks the language up at each call, so the same object gives the other text after the
    // switch below.
    EXPECT_STREQ(text.Now(), "Start");
    g_language = Language::Chinese;
    EXPECT_STREQ(text.Now(), "开始");
    // Put back for the tests that follow. The checks above are EXPECTs, so a failure among them
    // does not skip this line.
    g_language = Language::English;
}

// The named messages, checked against a second transcription of the
// expected texts (expected_log_texts.h).
TEST(WorkflowMessages, MatchTheExpectedTextsInBothLanguages) {
    namespace m = messages;
    // Each row is message, English text, Chinese text. The expected texts are held as std::string,
    // so the checks below compare characters and not pointers. A new message needs a row here to
    // be covered.
    const std::vector<std::tuple<Bilingual, std::string, std::string>> table = {
        {m::kFindDeviceNormal, en::kFindNormal, zh::kFindNormal},
        {m::kFindDeviceDfu, en::kFindDfu, zh::kFindDfu},
        {m::kFindDeviceNone, en::kFindNone, zh::kFindNone},
        {m::kLocalFilesNoInternet, en::kLocalNoInternet, zh::kLocalNoInternet},
        {m::kServerConnected, en::kServerConnected, zh::kServerConnected},
        {m::kServerConnectionFailed, en::kServerFailed, zh::kServerFailed},
        {m::kGetDeviceVersion, en::kGetVersion, zh::kGetVersion},
        {m::kLocalFilesNoDownload, en::kLocalNoDownload, zh::kLocalNoDownload},
        {m::kIllegalReply, en::kIllegal, zh::kIllegal},
        {m::kDownloadArm, en::kDownloadArm, zh::kDownloadArm},
        {m::kDownloadArmFailed, en::kDownloadArmFailed, zh::kDownloadArmFailed},
        {m::kArmDownloadComplete, en::kArmDownloaded, zh::kArmDownloaded},
        {m::kDownloadFpga, en::kDownloadFpga, zh::kDownloadFpga},
        {m::kDownloadFpgaFailed, en::kDownloadFpgaFailed, zh::kDownloadFpgaFailed},
        {m::kFpgaDownloadComplete, en::kFpgaDownloaded, zh::kFpgaDownloaded},
        {m::kScanLocalFiles, en::kScan, zh::kScan},
        {m::kMultipleDfuFiles, en::kMultipleDfu, zh::kMultipleDfu},
        {m::kNoDfuFile, en::kNoDfu, zh::kNoDfu},
        {m::kBadDfuName, en::kBadDfu, zh::kBadDfu},
        {m::kMultipleBinFiles, en::kMultipleBin, zh::kMultipleBin},
        {m::kNoBinFile, en::kNoBin, zh::kNoBin},
        {m::kBadBinName, en::kBadBin, zh::kBadBin},
        {m::kNoArmUpgradeNeeded, en::kNoArmNeeded, zh::kNoArmNeeded},
        {m::kEnterDfuInstruction, en::kInstruction, zh::kInstruction},
        {m::kConfirmConnected, en::kConfirm, zh::kConfirm},
        {m::kReadyToUpgradeArm, en::kReady, zh::kReady},
        {m::kStartDownloadingArm, en::kStartArm, zh::kStartArm},
        {m::kArmUpgradeSucceeded, en::kArmOk, zh::kArmOk},
        {m::kArmUpgradeFailed, en::kArmFailed, zh::kArmFailed},
        {m::kNoFpgaUpgradeNeeded, en::kNoFpgaNeeded, zh::kNoFpgaNeeded},
        {m::kStartUpgradingFpga, en::kStartFpga, zh::kStartFpga},
        {m::kFpgaUpgradeSucceeded, en::kFpgaOk, zh::kFpgaOk},
        {m::kFpgaUpgradeFailed, en::kFpgaFailed, zh::kFpgaFailed},
        {m::kUpgradeCompleted, en::kCompleted, zh::kCompleted},
    };
    for (const auto& [message, english, chinese] : table) {
        EXPECT_EQ(message.english, english);
        EXPECT_EQ(message.chinese, chinese);
    }
    // The expected text ends in a tab and a blank that the message itself lacks. They come from
    // kExtractFormat, which puts them between label and value, so adding them to the message would
    // double them.
    EXPECT_EQ(std::string(m::kExtractVersion.english) + "\t ", en::kExtractVersion);
    EXPECT_EQ(std::string(m::kExtractVersion.chinese) + "\t ", zh::kExtractVersion);
    EXPECT_EQ(std::string(m::kExtractAddress.english) + "\t ", en::kExtractAddress);
    EXPECT_EQ(std::string(m::kExtractAddress.chinese) + "\t ", zh::kExtractAddress);
    EXPECT_STREQ(m::kExtractFormat, "%s\t %s");
    EXPECT_STREQ(m::kArmVersionFormat, "type %s Arm%s:%s");
    // %02d pads to two digits: version 7 with an empty %s gives "FPGA:07", and 12 gives "FPGA:12".
    EXPECT_STREQ(m::kFpgaVersionFormat, "FPGA%s:%02d");
    EXPECT_STREQ(m::kCannotOpenFileFormat, "Can not open file: %s");
}

}  // namespace
}  // namespace qv::updater::test
