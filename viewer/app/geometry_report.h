// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// For the tests that drive the built program on an X server as a user would
// (xdotool): after each frame shown, where the window's parts lie on the
// screen (and whether each has the focus, whether a popup list is open) and
// the settings the frame holds, written to a file.
#pragma once

#include <QString>

namespace qvscope {

class MainWindow;

// The variable naming the file; unset, nothing is written.
inline constexpr const char* kGeometryReportVariable = "QVSCOPE_GEOMETRY_REPORT";

// Lines "NAME X Y WIDTH HEIGHT" in screen pixels for the window, its status
// line, the screen and CH1's volts/div box, then "SETTING CODE" for the
// time/div and each channel's volts/div codes. The file is replaced whole.
void ReportGeometryTo(MainWindow& window, const QString& path);

}  // namespace qvscope
