// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "transport/reason_line.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "qv/platform/debug_output.h"

namespace qv::hard {
namespace {

thread_local ReasonCapture* t_capture = nullptr;

// `prefix` then the formatted text, as one debug line and as the capture's offer.
void WriteReason(const char* prefix, const char* format, va_list args) {
    char text[900];
    std::vsnprintf(text, sizeof text, format, args);
    if (t_capture != nullptr) t_capture->Offer(text);
    platform::DebugPrintf("%s%s", prefix, text);
}

}  // namespace

ReasonCapture::ReasonCapture() noexcept : outer_(t_capture) { t_capture = this; }

ReasonCapture::~ReasonCapture() { t_capture = outer_; }

void ReasonCapture::Offer(const char* text) noexcept {
    if (!empty()) return;
    const std::size_t length = strnlen(text, sizeof text_ - 1);
    std::memcpy(text_, text, length);
    text_[length] = '\0';
}

void ReasonLine(std::uint16_t dev, Road road, const char* format, ...) {
    char prefix[40];
    std::snprintf(prefix, sizeof prefix, "QVHardDll: slot %u %s: ", static_cast<unsigned>(dev),
                  road == Road::Usb ? "USB" : "TCP");
    va_list args;
    va_start(args, format);
    WriteReason(prefix, format, args);
    va_end(args);
}

platform::Status RefuseArgument(std::uint16_t dev, const char* format, ...) {
    char prefix[40];
    std::snprintf(prefix, sizeof prefix, "QVHardDll: slot %u: ", static_cast<unsigned>(dev));
    va_list args;
    va_start(args, format);
    WriteReason(prefix, format, args);
    va_end(args);
    return platform::Status::BadArgument;
}

}  // namespace qv::hard
