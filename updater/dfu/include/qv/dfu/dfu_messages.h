// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Every text the DFU side of the updater writes to the log, named once. They
// are English in both interface languages and kept byte for byte as released,
// stray spaces, "\r" and "\n" included: each is one log entry as it stands.
// Patterns are in printf notation; dfu_log_lines.h and dfu_status_report.h
// fill them.
#pragma once

namespace qv::dfu::messages {

// ---- Device discovery ----
inline constexpr const char* kUnnamedDevice = "(Unnamed DFU device)";
inline constexpr const char* kCannotOpenDevice = "Unable to get descriptors... Bad Firmware";
inline constexpr const char* kNoDeviceDescriptor = "Unable to get DFU descriptor... Bad Firmware";
inline constexpr const char* kNoMapping = "Unable to find or decode device mapping... Bad Firmware";
inline constexpr const char* kBadProtocolVersion = "Bad DFU protocol version. Should be 1.1A";
// Filled with the device count, the kept name and the alternate count.
inline constexpr const char* kDeviceLineFormat = "Device [%d]: %s, having [%d] alternate targets \n";

// ---- Upgrade ----
// Filled with the path of the .dfu file.
inline constexpr const char* kFileMissingFormat = "file does not exist %s \n";
inline constexpr const char* kPressAnyKey = "\n Press any key to continue ...";
// Goes through the target line.
inline constexpr const char* kNoDataForTarget = "Unable to find data for that device/target from the file ...";
inline constexpr const char* kUnsupportedByFirmware = "This feature is not supported by this firmware.";
inline constexpr const char* kUpgradeSuccessful = "\nUpgrade successful !\n";
// Filled with hours (modulo 24), minutes and seconds of the elapsed time.
inline constexpr const char* kDurationFormat = " Duration: %.2i:%.2i:%.2i";
// Filled with the target and the percent.
inline constexpr const char* kErasePhaseFormat = "\rTarget %02i: Upgrading - Erase Phase (%i%%)...";
inline constexpr const char* kDownloadPhaseFormat = "\rTarget %02i: Upgrading - Download Phase (%i%%)...";
// Filled with the target and a text.
inline constexpr const char* kTargetLineFormat = "Target %02i: %s";

// ---- Status report: the first entry ----
// Filled with the target and the error line.
inline constexpr const char* kReportHeadFormat = "\nTarget %02i: %s";

// ---- Status report: the lines of the second entry, in order ----
inline constexpr const char* kReportTargetFormat = "Target: %02i\n";
inline constexpr const char* kErrorLineFormat = "Error Code: %s\n";
inline constexpr const char* kUnknownErrorLineFormat = "Error Code: Unknown error 0x%08X. \n";
inline constexpr const char* kOperationLineFormat = "Operation: %s\n";
inline constexpr const char* kTransferSizeFormat = "TransferSize: %i\n";
inline constexpr const char* kStateLineFormat = "DFU State: %s\n";
inline constexpr const char* kUnknownStateLineFormat = "DFU State: (Unknown 0x%02X)\n";
inline constexpr const char* kStatusLineFormat = "DFU Status: %s\n";
inline constexpr const char* kUnknownStatusLineFormat = "DFU Status: (Unknown 0x%02X)\n";
inline constexpr const char* kRequestLineFormat = "Request: %s \n";
inline constexpr const char* kUnknownRequestLineFormat = "Request: (unknown 0x%08X). \n";
inline constexpr const char* kCurrentBlockFormat = "CurrentNBlock: 0x%04X\n";
inline constexpr const char* kCurrentLengthFormat = "CurrentLength: 0x%04X\n";
inline constexpr const char* kPercentFormat = "Percent: %i%%\n";

}  // namespace qv::dfu::messages
