// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "test_application.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "main_window.h"

namespace qvscope {

// Gives window tests one shared Qt application, throwaway settings and bounded waiting. The
// application is built on the first call and never deleted; its argc and argv are static because
// QApplication keeps referring to them. Tests need it before they create widgets, and
// ChooseLanguage waits through ProcessEventsUntil.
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

std::filesystem::path UseFreshSettings(const char* name) {
    struct Folder {
        std::filesystem::path path;
        ~Folder() {
            std::error_code ignored;
            if (!path.empty()) std::filesystem::remove_all(path, ignored);
        }
    };
    // Static, so its destructor clears the latest folder at normal exit; a further call removes
    // the previous one first.
    static Folder folder;
    std::error_code ignored;
    if (!folder.path.empty()) std::filesystem::remove_all(folder.path, ignored);
    folder.path = std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
    // An ended process with the same id may have left files under this name.
    std::filesystem::remove_all(folder.path, ignored);
    ::setenv("XDG_CONFIG_HOME", folder.path.c_str(), 1);
    return folder.path;
}

bool ProcessEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // Checked only after `done` fails, so a condition that already holds returns true without
        // running events.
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
    // This condition never holds, so events still following the menu's change get about 20 ms
    // more.
    ProcessEventsUntil([] { return false; }, 20ms);
}

}  // namespace qvscope
