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
    char text[900];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (t_capture != nullptr) t_capture->Offer(text);
    platform::DebugPrintf("QVHardDll: slot %u %s: %s", static_cast<unsigned>(dev), road == Road::Usb ? "USB" : "TCP",
                          text);
}

}  // namespace qv::hard
