// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "run_window.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "auto_update_dialog.h"
#include "window_screenshot.h"

namespace qv::updater {
namespace {

WindowContext ContextOf(UpdaterEnvironment& environment)
{
    return WindowContext{environment.instrument(), environment.service(), environment.dfu(),
                         environment.clock(),      environment.shell(),   environment.settings(),
                         environment.options(),    environment.installDirectory()};
}

// A picture needs no screen: without one, render on the offscreen platform
// rather than fail to connect to a display.
void ChooseOffscreenWhenHeadless()
{
    const auto isSet = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    if (!isSet("QT_QPA_PLATFORM") && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

}  // namespace

int RunWindow(UpdaterEnvironment& environment, int& argc, char** argv)
{
    QApplication application(argc, argv);
    CAutoUpdateDlg dialog(ContextOf(environment));
    dialog.exec();
    if (!dialog.EndWorker()) {
        // A step is in progress and may still touch the window, the
        // instrument or the network: leave without waiting for it and
        // without running any destructor it could race with.
        std::fflush(nullptr);
        std::_Exit(0);
    }
    return 0;
}

int RenderScreenshot(UpdaterEnvironment& environment, const std::string& path, int& argc, char** argv)
{
    ChooseOffscreenWhenHeadless();
    QApplication application(argc, argv);
    return SaveWindowScreenshot(ContextOf(environment), path);
}

}  // namespace qv::updater
