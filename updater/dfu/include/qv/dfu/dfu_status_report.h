// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The status report logged when a DFU operation fails: two log entries built
// from an operation context, the short error entry and the detailed one.
// Pure text building; the caller logs the entries.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "qv/dfu/dfu_operation_context.h"

namespace qv::dfu {

// [0]: "\nTarget NN: " + the error line.
// [1]: the target, error, operation, transfer size, state, status, request,
//      block, length and percent lines, concatenated.
std::array<std::string, 2> DfuStatusReport(int target, const DfuOperationContext& context);

// "Target NN: text", the updater's line about the target it works on.
std::string TargetLine(int target, std::string_view text);

// The lines of the detailed entry, each ending in "\n". Values without a name
// show their number; the operation line is empty for the erase phase and any
// number the report does not name.
std::string ErrorLine(DfuResult code);
std::string OperationLine(DfuOperation operation);
std::string StateLine(DfuState state);
std::string StatusLine(DfuStatus status);
std::string RequestLine(DfuOperationRequest request);

}  // namespace qv::dfu
