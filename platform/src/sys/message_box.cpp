// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/platform/message_box.h"

#include <mutex>

#include "system_outputs.h"

namespace qv::platform {
namespace {

void SystemDialog(const char* text, const char* caption, void*) { system::ShowSystemMessageBox(text, caption); }

std::mutex g_handlerMutex;
MessageBoxHandler g_handler = &SystemDialog;
void* g_handlerContext = nullptr;

}  // namespace

void ShowMessageBox(const char* text, const char* caption) {
    MessageBoxHandler handler;
    void* context;
    {
        std::lock_guard lock(g_handlerMutex);
        handler = g_handler;
        context = g_handlerContext;
    }
    // Called outside the lock: a handler that shows a dialog may take its time.
    handler(text ? text : "", caption ? caption : "", context);
}

void SetMessageBoxHandler(MessageBoxHandler handler, void* context) {
    std::lock_guard lock(g_handlerMutex);
    g_handler = handler ? handler : &SystemDialog;
    g_handlerContext = handler ? context : nullptr;
}

}  // namespace qv::platform
