// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The one QApplication of the window's unit tests, on the offscreen
// platform unless the environment names another.
#pragma once

#include <QApplication>

#include <chrono>
#include <filesystem>
#include <functional>

namespace qvscope {

QApplication& TestApplication();

// Points QSettings at an empty folder of its own, `name` and the process's
// id in the temporary folder, so the user's saved settings, other suites'
// and the same suite's cases running beside it in other processes play no
// part. The folder is removed when the process ends; it is returned.
std::filesystem::path UseFreshSettings(const char* name);

// Runs the event loop until `done` holds or `limit` passes; whether it held.
bool ProcessEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

class MainWindow;
// Picks the language `code` in the window's Language menu, as a click would,
// and waits until the window has built its parts again.
void ChooseLanguage(MainWindow& window, const char* code);

}  // namespace qvscope
