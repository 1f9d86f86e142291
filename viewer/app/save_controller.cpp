// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "save_controller.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPixmap>
#include <QWidget>

#include <stdexcept>

#include "instrument_session.h"
#include "status_line_controller.h"

namespace qvscope {

// The dialogs' texts keep the window's translation context, where the
// catalogue has them.

SaveController::SaveController(InstrumentSession* session, QWidget* window, StatusLineController* status,
                               QObject* parent)
    : QObject(parent), session_(session), window_(window), status_(status) {}

// Writes whatever frame the session shows at the time of the call. Failures leave as exceptions,
// which AskSaveFrame turns into a warning box.
void SaveController::SaveFrame(const QString& path, FrameFileFormat format) const {
    const std::shared_ptr<const ShownFrame>& frame = session_->shownFrame();
    if (!frame) throw std::runtime_error("no frame is shown yet");
    // The qualified name is needed: inside the class a plain SaveFrame finds this member, which
    // hides the free function.
    qvscope::SaveFrame(*frame, path.toStdString(), format);
}

// grab renders the window and its child widgets; a failed write comes back as false, without a
// reason.
bool SaveController::SavePng(const QString& path) const { return window_->grab().save(path, "PNG"); }

void SaveController::AskSaveFrame(FrameFileFormat format) {
    const bool csv = format == FrameFileFormat::kCsv;
    const QString path = QFileDialog::getSaveFileName(
        window_, QCoreApplication::translate("qvscope::MainWindow", "Save frame"), csv ? "frame.csv" : "frame.npy",
        csv ? QCoreApplication::translate("qvscope::MainWindow", "CSV files (*.csv)")
            : QCoreApplication::translate("qvscope::MainWindow", "NumPy files (*.npy)"));
    // A cancelled dialog returns an empty path, which ends the matter without a note.
    if (path.isEmpty()) return;
    try {
        // The frame is fetched only now, after the dialog has closed, so it can be a later one
        // than was on screen when the dialog opened. The note follows inside the try, so a throw
        // skips it.
        SaveFrame(path, format);
        status_->ShowNote(QCoreApplication::translate("qvscope::MainWindow", "Saved %1").arg(path));
    } catch (const std::exception& error) {
        QMessageBox::warning(window_, QCoreApplication::translate("qvscope::MainWindow", "Save frame"), QString::fromStdString(error.what()));
    }
}

void SaveController::AskSavePng() {
    const QString path = QFileDialog::getSaveFileName(
        window_, QCoreApplication::translate("qvscope::MainWindow", "Save screen"), "qvscope.png",
        QCoreApplication::translate("qvscope::MainWindow", "PNG images (*.png)"));
    if (path.isEmpty()) return;
    // SavePng gives no reason for a failure, so the warning can only name the path.
    if (!SavePng(path)) {
        QMessageBox::warning(window_, QCoreApplication::translate("qvscope::MainWindow", "Save screen"),
                             QCoreApplication::translate("qvscope::MainWindow", "Cannot write %1").arg(path));
    }
}

}  // namespace qvscope
