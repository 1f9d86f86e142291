// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "test_application.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "main_window.h"

namespace qvscope {

QApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "qvscope_window_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = nullptr;
    if (application == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        application = new QApplication(argc, argv);
    }
    return *application;
}

void UseFreshSettings(const char* name) {
    const std::filesystem::path config = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(config);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
}

bool ProcessEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limit.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void ChooseLanguage(MainWindow& window, const char* code) {
    using namespace std::chrono_literals;
    auto* action = window.menuBar()->findChild<QAction*>(QString("language_") + code);
    ASSERT_NE(action, nullptr) << code;
    const QString before = window.menuBar()->actions().value(0)->text();
    action->trigger();
    // The window builds its parts again once the catalogue's events are in.
    ProcessEventsUntil([&] { return window.menuBar()->actions().value(0)->text() != before; }, 2s);
    ProcessEventsUntil([] { return false; }, 20ms);
}

}  // namespace qvscope
