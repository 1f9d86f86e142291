// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "geometry_report.h"

#include <QApplication>
#include <QSaveFile>
#include <QStatusBar>
#include <QTextStream>

#include "main_window.h"
#include "scope_view.h"
#include "shown_frame.h"

namespace qvscope {
namespace {

// Writes a fresh report each time the window says a frame was shown, one line per widget and then
// the popup flag and the frame's settings. A widget that is not found leaves its line out, so a
// reader must look lines up by name and not by position. The focus flag is the widget's own: the
// window's line says 0 while a child has the focus.
void WriteGeometry(QTextStream& out, const char* name, const QWidget* widget) {
    if (widget == nullptr) return;
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    out << name << ' ' << at.x() << ' ' << at.y() << ' ' << widget->width() << ' ' << widget->height() << ' '
        << (widget->hasFocus() ? 1 : 0) << '\n';
}

void WriteReport(MainWindow& window, const QString& path) {
    QSaveFile file(path);
    // A file that cannot be opened skips this report only; the next frame tries again.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return;
    QTextStream out(&file);
    WriteGeometry(out, "window", &window);
    WriteGeometry(out, "statusLine", window.statusBar());
    WriteGeometry(out, "screen", window.scopeView());
    WriteGeometry(out, "voltsDiv1", window.findChild<QWidget*>("voltsDiv1"));
    // Where keys go: a driver of the window waits on this, not on time.
    out << "popup " << (QApplication::activePopupWidget() != nullptr ? 1 : 0) << '\n';
    if (const std::shared_ptr<const ShownFrame> frame = window.lastFrame()) {
        out << "timeIndex " << frame->settings.timeIndex << '\n';
        out << "voltsIndex1 " << frame->settings.scale[0].voltsIndex << '\n';
        out << "voltsIndex2 " << frame->settings.scale[1].voltsIndex << '\n';
    }
    // The stream buffers its text, so it must reach the file before commit puts the new file in
    // place of the old one.
    out.flush();
    file.commit();
}

}  // namespace

void ReportGeometryTo(MainWindow& window, const QString& path) {
    // The path is copied into the slot, which outlives this call; the window is both sender and
    // context, so the connection ends with it.
    QObject::connect(&window, &MainWindow::frameShown, &window, [&window, path] { WriteReport(window, path); });
}

}  // namespace qvscope
