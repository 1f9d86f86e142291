// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// ScanLocalFiles: the local branch of step 3. Exactly one .dfu and
// one .bin file in the program's folder, each named by its version number.
#include "local_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "qv/portable/utf8_path.h"
#include "qv/updater/decimal_value.h"
#include "qv/updater/update_workflow.h"
#include "qv/updater/workflow_messages.h"
#include "qv/updater/text_format.h"

namespace qv::updater {

namespace {

constexpr std::string_view kDfuExtension = ".dfu";
constexpr std::string_view kBinExtension = ".bin";
// The ARM firmware's name: exactly ten characters, at least this value.
constexpr std::size_t kDfuNameLength = 10;
constexpr std::int32_t kMinArmVersion = 2018010101;
// The FPGA configuration's name: at most five characters, at most this value.
constexpr std::size_t kMaxBinNameLength = 5;
constexpr std::int32_t kMaxFpgaVersion = 100;

// The name without the extension (the "name" part of folder, name,
// extension).
std::string_view StemOf(std::string_view fileName, std::string_view extension) {
    return fileName.substr(0, fileName.size() - extension.size());
}

// Characters of a UTF-8 name: every byte but the continuation bytes starts one.
std::size_t CharacterCount(std::string_view name) {
    std::size_t count = 0;
    for (const char c : name) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    }
    return count;
}

}  // namespace

std::vector<std::string> FindEntriesEndingWith(const std::string& directory, std::string_view extension) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(portable::PathFromUtf8(directory), error);
    if (error) return names;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
        if (error) break;
        std::string name = portable::Utf8OfPath(it->path().filename());
        if (name.size() >= extension.size() && std::string_view(name).substr(name.size() - extension.size()) == extension) {
            names.push_back(std::move(name));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool UpdateWorkflow::FailScan(const Bilingual& reason) {
    AppendLog(reason.Now());
    HaltWorkflow();
    return false;
}

bool UpdateWorkflow::ScanLocalFiles() {
    AppendLog(messages::kScanLocalFiles.Now());

    // Each match is logged; a second one is the end of the search.
    const auto findOne = [this](std::string_view extension, const Bilingual& multiple, std::string& found) {
        const std::vector<std::string> matches = FindEntriesEndingWith(programDirectory_, extension);
        for (std::size_t i = 0; i < matches.size(); ++i) {
            AppendLog(Format(messages::kMatchPathFormat, programDirectory_.c_str(), matches[i].c_str()));
            if (i == 1) return FailScan(multiple);
            found = matches[i];
        }
        return true;
    };

    std::string dfuName;
    if (!findOne(kDfuExtension, messages::kMultipleDfuFiles, dfuName)) return false;
    if (dfuName.empty()) return FailScan(messages::kNoDfuFile);
    const std::string_view dfuStem = StemOf(dfuName, kDfuExtension);
    // The value is stored before the name is judged.
    firmware_[kArm].availableVersion = DecimalValue(dfuStem);
    if (dfuStem.size() != kDfuNameLength || firmware_[kArm].availableVersion < kMinArmVersion) {
        return FailScan(messages::kBadDfuName);
    }

    std::string binName;
    if (!findOne(kBinExtension, messages::kMultipleBinFiles, binName)) return false;
    if (binName.empty()) return FailScan(messages::kNoBinFile);
    const std::string_view binStem = StemOf(binName, kBinExtension);
    firmware_[kFpga].availableVersion = DecimalValue(binStem);
    if (CharacterCount(binStem) > kMaxBinNameLength || firmware_[kFpga].availableVersion > kMaxFpgaVersion) {
        return FailScan(messages::kBadBinName);
    }
    return true;
}

}  // namespace qv::updater
