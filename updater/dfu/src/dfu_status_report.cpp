// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/dfu/dfu_status_report.h"

#include <cstdint>

#include "qv/updater/text_format.h"
#include "qv/dfu/dfu_messages.h"

namespace qv::dfu {

namespace {

namespace m = messages;

// The names are printed through "%s", which needs a terminated string.
std::string Terminated(std::string_view name) { return std::string(name); }

}  // namespace

std::string ErrorLine(DfuResult code) {
    const std::string_view text = DfuResultText(code);
    if (text.empty()) return updater::Format(m::kUnknownErrorLineFormat, static_cast<unsigned>(code));
    // The temporary string lives until the end of the whole expression, so its c_str() stays valid
    // during the call.
    return updater::Format(m::kErrorLineFormat, Terminated(text).c_str());
}

// An empty string adds nothing to the report, so both the erase and an unnamed operation simply
// disappear from it.
std::string OperationLine(DfuOperation operation) {
    // The erase phase has no line of its own.
    if (operation == DfuOperation::Erase) return {};
    const std::string_view name = DfuOperationName(operation);
    if (name.empty()) return {};
    return updater::Format(m::kOperationLineFormat, Terminated(name).c_str());
}

std::string StateLine(DfuState state) {
    const std::string_view name = DfuStateName(state);
    if (name.empty()) return updater::Format(m::kUnknownStateLineFormat, static_cast<unsigned>(state));
    return updater::Format(m::kStateLineFormat, Terminated(name).c_str());
}

std::string StatusLine(DfuStatus status) {
    const std::string_view name = DfuStatusName(status);
    if (name.empty()) return updater::Format(m::kUnknownStatusLineFormat, static_cast<unsigned>(status));
    return updater::Format(m::kStatusLineFormat, Terminated(name).c_str());
}

std::string RequestLine(DfuOperationRequest request) {
    const std::string_view text = DfuOperationRequestText(request);
    if (text.empty()) return updater::Format(m::kUnknownRequestLineFormat, static_cast<unsigned>(request));
    return updater::Format(m::kRequestLineFormat, Terminated(text).c_str());
}

std::string TargetLine(int target, std::string_view text) {
    return updater::Format(m::kTargetLineFormat, target, Terminated(text).c_str());
}

std::array<std::string, 2> DfuStatusReport(int target, const DfuOperationContext& context) {
    const std::string errorLine = ErrorLine(context.errorCode);
    // The pieces are appended with nothing between them, so any line break has to come from the
    // format strings. The append order is the order the reader sees.
    std::string detail = updater::Format(m::kReportTargetFormat, target);
    detail += errorLine;
    detail += OperationLine(context.operation);
    // The casts fix the argument types passed to the formatter; a changed conversion in a format
    // needs a matching cast here.
    detail += updater::Format(m::kTransferSizeFormat, static_cast<int>(context.transferSize));
    detail += StateLine(context.dfuState);
    detail += StatusLine(context.dfuStatus);
    detail += RequestLine(context.currentRequest);
    detail += updater::Format(m::kCurrentBlockFormat, static_cast<unsigned>(context.currentBlock));
    detail += updater::Format(m::kCurrentLengthFormat, static_cast<unsigned>(context.currentLength));
    detail += updater::Format(m::kPercentFormat, static_cast<int>(context.percent));
    return {updater::Format(m::kReportHeadFormat, target, errorLine.c_str()), std::move(detail)};
}

}  // namespace qv::dfu
