// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/dfu/dfu_status_report.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "qv/dfu/dfu_log_lines.h"

namespace qv::dfu {
namespace {

// A device that failed to erase: the context as the engine leaves it.
DfuOperationContext EraseFailure() {
    // Returned by value, so a test can change its copy freely. Block 0 with length 5 is what an
    // erase command leaves behind, one command byte and four address bytes.
    DfuOperationContext context;
    context.operation = DfuOperation::Erase;
    context.percent = 25;
    context.transferSize = 2048;
    context.dfuStatus = DfuStatus::ErrErase;
    context.dfuState = DfuState::Error;
    context.currentRequest = DfuOperationRequest::GetStatus;
    context.currentBlock = 0;
    context.currentLength = 5;
    context.errorCode = DfuResult::DeviceError;
    return context;
}

// The body goes from "Error Code" straight to "TransferSize": an erase has no operation line, and
// no blank line takes its place.
TEST(DfuStatusReport, ErasePhaseErrorHasNoOperationLine) {
    const auto report = DfuStatusReport(0, EraseFailure());
    EXPECT_EQ(report[0], "\nTarget 00: Error Code: DFU error\n");
    EXPECT_EQ(report[1],
              "Target: 00\n"
              "Error Code: DFU error\n"
              "TransferSize: 2048\n"
              "DFU State: STATE_DFU_ERROR\n"
              "DFU Status: STATUS_errERASE\n"
              "Request: Get Status Request. \n"
              "CurrentNBlock: 0x0000\n"
              "CurrentLength: 0x0005\n"
              "Percent: 25%\n");
}

TEST(DfuStatusReport, DownloadPhaseErrorNamesTheUpgrade) {
    // Starts from the erase context and replaces every field but the transfer size, which is why
    // 2048 shows up again in the text below.
    DfuOperationContext context = EraseFailure();
    context.operation = DfuOperation::Upgrade;
    context.percent = 100;
    context.dfuStatus = DfuStatus::ErrProg;
    context.dfuState = DfuState::DownloadBusy;
    context.currentRequest = DfuOperationRequest::Download;
    // Three hex digits, to show the padding to four: 0x01A2.
    context.currentBlock = 0x1A2;
    // Five hex digits, to show that four is a minimum width: the value is printed whole as 0x12345
    // and not cut.
    context.currentLength = 0x12345;
    context.errorCode = DfuResult::RetryError;
    const auto report = DfuStatusReport(3, context);
    EXPECT_EQ(report[0], "\nTarget 03: Error Code: Retry error\n");
    EXPECT_EQ(report[1],
              "Target: 03\n"
              "Error Code: Retry error\n"
              "Operation: UPGRADE\n"
              "TransferSize: 2048\n"
              "DFU State: STATE_DFU_DOWNLOAD_BUSY\n"
              "DFU Status: STATUS_errPROG\n"
              "Request: Download Request. \n"
              "CurrentNBlock: 0x01A2\n"
              "CurrentLength: 0x12345\n"
              "Percent: 100%\n");
}

// A launch that failed before the device said anything: a zeroed context
// with only the code, as the updater logs it.
TEST(DfuStatusReport, UnknownValuesShowTheirNumbers) {
    // The transfer size, block, length and percentage are left unset and expected as 0, so the
    // test also relies on the context's default values.
    DfuOperationContext context;
    // An operation without a text gives no line at all, whereas an unknown state, status or
    // request prints its number.
    context.operation = static_cast<DfuOperation>(7);
    context.dfuState = static_cast<DfuState>(0x0B);
    context.dfuStatus = static_cast<DfuStatus>(0xA0);
    context.currentRequest = static_cast<DfuOperationRequest>(0);
    // The number is padded to eight digits, 0x0000DEAD. The state and the status get two digits
    // and the request eight.
    context.errorCode = static_cast<DfuResult>(0xDEAD);
    const auto report = DfuStatusReport(0, context);
    EXPECT_EQ(report[0], "\nTarget 00: Error Code: Unknown error 0x0000DEAD. \n");
    EXPECT_EQ(report[1],
              "Target: 00\n"
              "Error Code: Unknown error 0x0000DEAD. \n"
              "TransferSize: 0\n"
              "DFU State: (Unknown 0x0B)\n"
              "DFU Status: (Unknown 0xA0)\n"
              "Request: (unknown 0x00000000). \n"
              "CurrentNBlock: 0x0000\n"
              "CurrentLength: 0x0000\n"
              "Percent: 0%\n");
}

TEST(DfuStatusReportLines, ErrorCodes) {
    // Raw numbers instead of enumerator names, so that a changed value in the enumeration fails
    // here. The success code is 0x12340000, not 0: a context whose code was never set reads as an
    // unknown error and not as a success.
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0x12340000, "Error Code: no error (!)\n"},
        {0x12345001, "Error Code: Unable to launch operation (Thread problem)\n"},
        {0x12345007, "Error Code: DFU already running\n"},
        {0x12345008, "Error Code: Bad parameter\n"},
        {0x12345009, "Error Code: Bad state machine in firmware\n"},
        {0x1234500A, "Error Code: Unexpected error\n"},
        {0x1234500B, "Error Code: DFU error\n"},
        {0x1234500C, "Error Code: Retry error\n"},
        // Not in the report's table: its own message is logged instead.
        {0x1234500D, "Error Code: Unknown error 0x1234500D. \n"},
        {0x12345002, "Error Code: Unknown error 0x12345002. \n"},
        {0, "Error Code: Unknown error 0x00000000. \n"},
    };
    // The table lists its codes as plain numbers, so they are cast back here; a failing entry
    // prints its code in decimal.
    for (const auto& [code, line] : cases) EXPECT_EQ(ErrorLine(static_cast<DfuResult>(code)), line) << code;
}

TEST(DfuStatusReportLines, Operations) {
    EXPECT_EQ(OperationLine(DfuOperation::Detach), "Operation: DETACH\n");
    EXPECT_EQ(OperationLine(DfuOperation::Return), "Operation: RETURN\n");
    EXPECT_EQ(OperationLine(DfuOperation::Upload), "Operation: UPLOAD\n");
    // The empty result is what keeps the line out of the report of a failed erase; the unknown
    // value 5 is treated alike.
    EXPECT_EQ(OperationLine(DfuOperation::Erase), "");
    EXPECT_EQ(OperationLine(DfuOperation::Upgrade), "Operation: UPGRADE\n");
    EXPECT_EQ(OperationLine(static_cast<DfuOperation>(5)), "");
}

TEST(DfuStatusReportLines, States) {
    // The position in the list is the numeric value of the state, so the order must not be
    // changed.
    const char* const lines[] = {
        "DFU State: STATE_IDLE\n",
        "DFU State: STATE_DETACH\n",
        "DFU State: STATE_DFU_IDLE\n",
        "DFU State: STATE_DFU_DOWNLOAD_SYNC\n",
        "DFU State: STATE_DFU_DOWNLOAD_BUSY\n",
        "DFU State: STATE_DFU_DOWNLOAD_IDLE\n",
        "DFU State: STATE_DFU_MANIFEST_SYNC\n",
        "DFU State: STATE_DFU_MANIFEST\n",
        "DFU State: STATE_DFU_MANIFEST_WAIT_RESET\n",
        "DFU State: STATE_DFU_UPLOAD_IDLE\n",
        "DFU State: STATE_DFU_ERROR\n",
    };
    // The 11 is the length of the list written out by hand; a state added above is only tested
    // when the bound grows with it.
    for (int value = 0; value < 11; ++value) EXPECT_EQ(StateLine(static_cast<DfuState>(value)), lines[value]);
    EXPECT_EQ(StateLine(static_cast<DfuState>(0xFF)), "DFU State: (Unknown 0xFF)\n");
}

TEST(DfuStatusReportLines, Statuses) {
    // Read row by row, left to right: the left column holds the even status values and the right
    // one the odd values.
    const char* const lines[] = {
        "DFU Status: STATUS_OK\n",          "DFU Status: STATUS_errTARGET\n",
        "DFU Status: STATUS_errFILE\n",     "DFU Status: STATUS_errWRITE\n",
        "DFU Status: STATUS_errERASE\n",    "DFU Status: STATUS_errCHECK_ERASE\n",
        "DFU Status: STATUS_errPROG\n",     "DFU Status: STATUS_errVERIFY\n",
        "DFU Status: STATUS_errADDRESS\n",  "DFU Status: STATUS_errNOTDONE\n",
        "DFU Status: STATUS_errFIRMWARE\n", "DFU Status: STATUS_errVENDOR\n",
        "DFU Status: STATUS_errUSBR\n",     "DFU Status: STATUS_errPOR\n",
        "DFU Status: STATUS_errUNKNOWN\n",  "DFU Status: STATUS_errSTALLEDPKT\n",
    };
    for (int value = 0; value < 16; ++value) EXPECT_EQ(StatusLine(static_cast<DfuStatus>(value)), lines[value]);
    // 0x10 is the first value after the sixteen known ones, so it checks the upper edge of the
    // lookup.
    EXPECT_EQ(StatusLine(static_cast<DfuStatus>(0x10)), "DFU Status: (Unknown 0x10)\n");
}

TEST(DfuStatusReportLines, Requests) {
    // The order follows the request codes, which start at 2 and not at 0.
    const char* const lines[] = {
        "Request: Getting Device Descriptor. \n",
        "Request: Getting DFU Descriptor. \n",
        "Request: Getting String Descriptor. \n",
        "Request: Getting amount of configurations. \n",
        "Request: Getting Configuration Descriptor. \n",
        "Request: Getting amount of interfaces. \n",
        "Request: Getting amount of alternates. \n",
        "Request: Getting interface Descriptor. \n",
        "Request: Opening device. \n",
        "Request: Closing device. \n",
        "Request: Detach Request. \n",
        "Request: Download Request. \n",
        "Request: Upload Request. \n",
        "Request: Get Status Request. \n",
        "Request: Clear Status Request. \n",
        "Request: Get State Request. \n",
        "Request: Abort Request. \n",
        "Request: Selecting target. \n",
        "Request: Awaiting UNPLUG EVENT. \n",
        "Request: Awaiting PLUG EVENT. \n",
        "Request: Identifying device after reenumeration. \n",
    };
    for (std::uint32_t i = 0; i < std::size(lines); ++i) {
        // The code sits in the top byte. Index 0 gives 0x02000000, index 11, the download request,
        // gives 0x0D000000, and the last index, 20, gives 0x16000000.
        const std::uint32_t code = (i + 2) << 24;
        EXPECT_EQ(RequestLine(static_cast<DfuOperationRequest>(code)), lines[i]) << std::hex << code;
    }
    // One below the first known code; the next line is one above the last.
    EXPECT_EQ(RequestLine(static_cast<DfuOperationRequest>(0x01000000)), "Request: (unknown 0x01000000). \n");
    EXPECT_EQ(RequestLine(static_cast<DfuOperationRequest>(0x17000000)), "Request: (unknown 0x17000000). \n");
    // The top byte is that of the download request, but a low bit is set. The whole value has to
    // match, not just the top byte.
    EXPECT_EQ(RequestLine(static_cast<DfuOperationRequest>(0x0D000001)), "Request: (unknown 0x0D000001). \n");
}

TEST(TargetLine, PadsTheTargetToTwoDigits) {
    EXPECT_EQ(TargetLine(0, "Unable to find data for that device/target from the file ..."),
              "Target 00: Unable to find data for that device/target from the file ...");
    // A number that already has two digits is left as it is, and no line end is added to the text.
    EXPECT_EQ(TargetLine(12, "x"), "Target 12: x");
}

TEST(DurationLine, HoursWrapAtADay) {
    EXPECT_EQ(DurationLine(0), " Duration: 00:00:00");
    EXPECT_EQ(DurationLine(59), " Duration: 00:00:59");
    EXPECT_EQ(DurationLine(3600 + 60 + 1), " Duration: 01:01:01");
    // 25 hours show as 01, the same text as for one hour, so a duration does not tell how many
    // days have passed.
    EXPECT_EQ(DurationLine(25 * 3600 + 60 + 1), " Duration: 01:01:01");
    // 86399 seconds, the last value before the hours go back to 00.
    EXPECT_EQ(DurationLine(24 * 3600 - 1), " Duration: 23:59:59");
    // A negative duration is shown as zero instead of as negative fields.
    EXPECT_EQ(DurationLine(-5), " Duration: 00:00:00");
}

TEST(ProgressLine, OnlyTheTwoUpgradePhasesHaveOne) {
    // The percentage is not padded, unlike the target number. The leading carriage return lets a
    // console write each progress line over the one before.
    EXPECT_EQ(ProgressLine(DfuOperation::Erase, 0, 7), "\rTarget 00: Upgrading - Erase Phase (7%)...");
    EXPECT_EQ(ProgressLine(DfuOperation::Upgrade, 0, 100), "\rTarget 00: Upgrading - Download Phase (100%)...");
    // Other operations get an empty text, so a caller can not count on a printable line for every
    // phase.
    EXPECT_EQ(ProgressLine(DfuOperation::Return, 0, 50), "");
}

TEST(DiscoveryAndFileLines, FillTheirPatterns) {
    // The first number is the count of devices and the last one the count of targets; different
    // values are used so that a swap would show.
    EXPECT_EQ(DeviceLine(2, "Boot loader in DFU mode", 3),
              "Device [2]: Boot loader in DFU mode, having [3] alternate targets \n");
    EXPECT_EQ(FileMissingLine("/tmp/2024010101.dfu"), "file does not exist /tmp/2024010101.dfu \n");
}

}  // namespace
}  // namespace qv::dfu
