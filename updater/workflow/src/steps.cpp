// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Steps 0 to 7 of the update workflow. Step 2's service branch is in
// service_fetch.cpp, step 3's local branch in local_files.cpp.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "QVHardDll.h"  // QV_FPGA_TAGGED_LENGTH only; the library is reached through Instrument
#include "qv/portable/file_descriptor.h"
#include "qv/portable/utf8_path.h"
#include "qv/updater/decimal_value.h"
#include "qv/updater/dfu_programmer.h"
#include "qv/updater/instrument.h"
#include "qv/updater/update_service.h"
#include "qv/updater/update_workflow.h"
#include "qv/updater/workflow_clock.h"
#include "qv/updater/workflow_messages.h"
#include "qv/updater/text_format.h"

namespace qv::updater {

namespace {

constexpr std::uint32_t kServiceProbePauseMs = 2000;
constexpr std::uint32_t kVersionReadPauseMs = 1700;
constexpr std::uint32_t kDfuInstructionPauseMs = 4000;
constexpr std::uint32_t kReleaseButtonsPauseMs = 6000;
constexpr std::uint32_t kArmDownloadPauseMs = 1000;
constexpr std::uint32_t kFpgaPreparePauseMs = 2000;

// The ARM version buffer handed to dsoGetArmVersion (zeroed first); the
// instrument writes at most 32 characters and no terminating zero.
constexpr std::size_t kArmVersionBufferSize = 128;
// An automotive instrument's version text carries three characters before
// the number.
constexpr std::size_t kAutoVersionPrefix = 3;
// What step 1 assumes for an instrument met in DFU mode (whose versions cannot
// be read): ARM 0, so its firmware is always written; FPGA 2.
constexpr std::int32_t kDfuModeArmVersion = 0;
constexpr std::int32_t kDfuModeFpgaVersion = 2;
// "The system's text for the failure (at most 1024 characters)".
constexpr std::size_t kMaxErrorText = 1024;

std::string SystemErrorText(int error) {
    // The same text as strerror(error), without its shared buffer.
    std::string text = std::generic_category().message(error);
    if (text.size() > kMaxErrorText) text.resize(kMaxErrorText);
    return text;
}

enum class FileRead { Ok, CannotOpen, TooLarge };

// Reads the whole regular file at `path` into `data`. CannotOpen sets
// `error` to the errno value (a folder gives EISDIR); TooLarge when the file
// holds more than `maxSize` bytes (nothing read then).
FileRead ReadWholeFile(const std::string& path, std::uintmax_t maxSize, std::vector<std::uint8_t>& data, int& error) {
    const std::filesystem::path file = portable::PathFromUtf8(path);
    const int fd = portable::OpenForReading(file);
    if (fd < 0) {
        error = errno;
        return FileRead::CannotOpen;
    }
    FileRead result = FileRead::Ok;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = errno;
        result = FileRead::CannotOpen;
    } else if (S_ISDIR(info.st_mode)) {
        error = EISDIR;
        result = FileRead::CannotOpen;
    } else if (static_cast<std::uintmax_t>(info.st_size) > maxSize) {
        result = FileRead::TooLarge;
    } else {
        data.assign(static_cast<std::size_t>(info.st_size), 0);  // zeroed first
        std::size_t done = 0;
        while (done < data.size()) {
            const auto n = ::read(fd, data.data() + done, static_cast<unsigned>(std::min<std::size_t>(data.size() - done, 1u << 30)));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = errno;
                result = FileRead::CannotOpen;
                break;
            }
            if (n == 0) break;  // shorter than stat said: the rest stays zero
            done += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    return result;
}

// A regular file of zero bytes; a missing file is left to the step's own
// report.
bool IsEmptyFile(const std::string& path) {
    const std::filesystem::path file = portable::PathFromUtf8(path);
    std::error_code error;
    return std::filesystem::is_regular_file(file, error) && std::filesystem::file_size(file, error) == 0 && !error;
}

}  // namespace

bool UpdateWorkflow::FailEmptyFile(const std::string& path) {
    AppendLog(Format(messages::kFirmwareFileEmpty.Now(), path.c_str()));
    HaltWorkflow();
    return false;
}

// Step 0.
bool UpdateWorkflow::CheckService() {
    if (view_.Options().localFiles) {
        AppendLog(messages::kLocalFilesNoInternet.Now());
        return true;
    }
    const bool reachable = service_.IsServiceReachable(probeUrl_);
    AppendLog(reachable ? messages::kServerConnected.Now() : messages::kServerConnectionFailed.Now());
    clock_.Pause(kServiceProbePauseMs);
    return reachable;
}

// Step 1.
bool UpdateWorkflow::ReadVersions() {
    const DevicePresence presence = FindDevice();
    if (presence == DevicePresence::NoDevice) return false;

    if (presence == DevicePresence::NormalMode) {
        AppendLog(messages::kGetDeviceVersion.Now());
        clock_.Pause(kVersionReadPauseMs);

        // A failing dsoIsAutomotive answers -12, which counts as Auto.
        deviceKind_ = instrument_.IsAutomotive(deviceSlot_) != 0 ? DeviceKind::Auto : DeviceKind::Normal;

        char buffer[kArmVersionBufferSize] = {};
        instrument_.GetArmVersion(deviceSlot_, buffer);  // result not read
        const std::string armText(buffer, ::strnlen(buffer, sizeof buffer));
        const bool isAuto = deviceKind_ == DeviceKind::Auto;
        statusLine_ = Format(messages::kArmVersionFormat, isAuto ? messages::kKindAuto : messages::kKindNormal,
                             messages::kVersionWord.Now(), armText.c_str());
        std::string_view number = armText;
        if (isAuto) {
            // Counted from the fourth character; a shorter text has no number.
            number = armText.size() >= kAutoVersionPrefix ? number.substr(kAutoVersionPrefix) : std::string_view{};
        }
        firmware_[kArm].deviceVersion = DecimalValue(number);
        LogStatusLine();

        std::int16_t fpgaVersion = 0;
        instrument_.GetFpgaVersion(deviceSlot_, &fpgaVersion);  // a failed call leaves 0
        firmware_[kFpga].deviceVersion = fpgaVersion;            // sign-extended
        statusLine_ = Format(messages::kFpgaVersionFormat, messages::kVersionWord.Now(), static_cast<int>(fpgaVersion));
        LogStatusLine();
        return true;
    }

    // DfuMode: its versions cannot be read; ask the user which kind it is.
    switch (view_.AskDeviceType()) {
        case DeviceTypeAnswer::DeviceA:
            firmware_[kArm].deviceVersion = kDfuModeArmVersion;
            deviceKind_ = DeviceKind::Normal;
            firmware_[kFpga].deviceVersion = kDfuModeFpgaVersion;
            return true;
        case DeviceTypeAnswer::DeviceB:
            firmware_[kArm].deviceVersion = kDfuModeArmVersion;
            deviceKind_ = DeviceKind::Auto;
            firmware_[kFpga].deviceVersion = kDfuModeFpgaVersion;
            return true;
        case DeviceTypeAnswer::NotAnswered:
            break;
    }
    return false;  // asked again on the next round
}

// Step 2.
bool UpdateWorkflow::FetchUpdates() {
    if (view_.Options().localFiles) {
        AppendLog(messages::kLocalFilesNoDownload.Now());
        return true;
    }
    return FetchFromService();
}

// Step 3.
bool UpdateWorkflow::CheckFiles() {
    const OptionBoxes options = view_.Options();
    if (options.localFiles && !ScanLocalFiles()) return false;  // it has halted

    armUpgradeNeeded_ = firmware_[kArm].deviceVersion < firmware_[kArm].availableVersion;
    fpgaUpgradeNeeded_ = firmware_[kFpga].deviceVersion < firmware_[kFpga].availableVersion;
    if (options.forceFpga) fpgaUpgradeNeeded_ = true;
    if (options.forceArm) armUpgradeNeeded_ = true;
    return true;
}

// Step 4.
bool UpdateWorkflow::LocateDevice() { return FindDevice() != DevicePresence::NoDevice; }

// Step 5.
bool UpdateWorkflow::UpgradeArm() {
    if (!armUpgradeNeeded_) {
        AppendLog(messages::kNoArmUpgradeNeeded.Now());
        return true;
    }
    // Refused before the instrument is asked into DFU mode for nothing.
    const std::string dfuPath = FirmwarePath(firmware_[kArm].availableVersion, ".dfu");
    if (IsEmptyFile(dfuPath)) return FailEmptyFile(dfuPath);

    // The instruction is chosen once, in the language of this moment, and
    // repeated unchanged; an instrument already in DFU mode gets none.
    switch (FindDevice()) {
        case DevicePresence::NormalMode: statusLine_ = messages::kEnterDfuInstruction.Now(); break;
        case DevicePresence::NoDevice: statusLine_ = messages::kConfirmConnected.Now(); break;
        case DevicePresence::DfuMode: break;
    }
    while (devicePresence_ != DevicePresence::DfuMode) {
        // Only closing the program ends this wait; once the worker
        // has been ended the step gives up instead of spinning on.
        if (abandoned_.load(std::memory_order_relaxed)) return false;
        LogStatusLine();
        clock_.Pause(kDfuInstructionPauseMs);
        FindDevice();
    }

    AppendLog(messages::kReadyToUpgradeArm.Now());
    clock_.Pause(kReleaseButtonsPauseMs);
    AppendLog(messages::kStartDownloadingArm.Now());
    clock_.Pause(kArmDownloadPauseMs);

    const bool upgraded = dfu_.UpgradeArmFirmware(dfuPath, log_);
    AppendLog(upgraded ? messages::kArmUpgradeSucceeded.Now() : messages::kArmUpgradeFailed.Now());
    dfu_.LeaveDfuMode(log_);  // whatever the result
    return upgraded;      // false: the whole step runs again
}

// Step 6.
bool UpdateWorkflow::UpgradeFpga() {
    if (!fpgaUpgradeNeeded_) {
        AppendLog(messages::kNoFpgaUpgradeNeeded.Now());
        return true;
    }
    // After an ARM upgrade the instrument restarts into its application; this
    // step waits for it round after round.
    if (FindDevice() != DevicePresence::NormalMode) return false;
    clock_.Pause(kFpgaPreparePauseMs);

    const std::string path = FirmwarePath(firmware_[kFpga].availableVersion, ".bin");
    std::vector<std::uint8_t> data;
    int error = 0;
    switch (ReadWholeFile(path, kMaxFpgaFileSize, data, error)) {
        case FileRead::CannotOpen:
            statusLine_ = Format(messages::kCannotOpenFileFormat, SystemErrorText(error).c_str());
            LogStatusLine();
            HaltWorkflow();
            return false;
        case FileRead::TooLarge:
            // Mended: the 20-bit length field of the size word cannot describe
            // this file, which would be sent cut short.
            AppendLog(Format(messages::kFpgaFileTooLarge.Now(), path.c_str()));
            HaltWorkflow();
            return false;
        case FileRead::Ok:
            if (data.empty()) return FailEmptyFile(path);
            break;
    }

    AppendLog(messages::kStartUpgradingFpga.Now());
    const std::uint32_t sizeWord = QV_FPGA_TAGGED_LENGTH(data.size());
    const bool sent = instrument_.UpdateFpga(deviceSlot_, data.data(), sizeWord) != 0;
    AppendLog(sent ? messages::kFpgaUpgradeSucceeded.Now() : messages::kFpgaUpgradeFailed.Now());
    return sent;  // false: search, read and send again
}

// Step 7.
void UpdateWorkflow::Finish() {
    AppendLog(messages::kUpgradeCompleted.Now());
    if (view_.Options().batchMode && stopRequested_.load(std::memory_order_relaxed) == 0) {
        step_ = UpdateStep::ReadVersions;  // step 0 is not repeated
        return;
    }
    step_ = UpdateStep::CheckService;
    view_.EnableStart(true);
    view_.EnableOptions(true);
    pauseRequest_ = PauseReason::Finished;
}

}  // namespace qv::updater
