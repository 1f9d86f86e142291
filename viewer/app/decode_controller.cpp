// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "decode_controller.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

#include <sstream>

#include "decode_panel.h"
#include "decode_rows_view.h"
#include "decode_setup.h"
#include "decode_table.h"
#include "instrument_session.h"

namespace qvscope {

// Runs decoding as a loop through a worker thread: frames from the session go to the worker
// through Submit, and each result comes back to Show, which fills the rows and the panel's table.
// options_ is the copy of the options both ends consult, so a frame is submitted only while
// decoding is on, and a result that arrives after it went off is dropped. A change of options
// submits the session's last frame again.
DecodeController::DecodeController(InstrumentSession* session, DecodePanel* panel, DecodeRowsView* rows,
                                   QObject* parent)
    : QObject(parent), session_(session), panel_(panel), rows_(rows) {
    // The worker reports on its own thread; the rows and the table take it on this one.
    worker_ = std::make_unique<FrameDecodeWorker>([this](std::shared_ptr<const FrameDecoding> decoding) {
        // The queued call runs on this object's thread, and Qt discards it if the controller is
        // destroyed first. The captured shared pointer keeps the decoding alive until then.
        QMetaObject::invokeMethod(this, [this, decoding] { Show(decoding); }, Qt::QueuedConnection);
    });
    options_ = panel_->Options();
    connect(session_, &InstrumentSession::frameArrived, this, &DecodeController::Submit);
    connect(panel_, &DecodePanel::optionsChanged, this, [this](const DecodeViewOptions& options) {
        options_ = options;
        // Switching off clears the display at once. Otherwise the last frame is decoded again, so
        // the change shows even when no new frame comes.
        if (!options_.on) Show(nullptr);
        else if (session_->lastFrame()) Submit(session_->lastFrame());
    });
    connect(panel_, &DecodePanel::saveTableAsked, this, &DecodeController::AskSaveTable);
}

// The worker goes first, and with it the thread that could still report.
DecodeController::~DecodeController() { worker_.reset(); }

void DecodeController::SetOptions(const DecodeViewOptions& options) {
    options_ = options;
    // The panel blocks its own change signals here, so the handler connected in the constructor
    // does not run and its steps are repeated below.
    panel_->SetOptions(options);
    if (!options_.on) Show(nullptr);
    else if (session_->lastFrame()) Submit(session_->lastFrame());
}

QJsonObject DecodeController::SaveSetup() const { return DecodeOptionsToJson(options_); }

// The current options are passed as the fallback for whatever the section lacks.
void DecodeController::LoadSetup(const QJsonObject& section) { SetOptions(DecodeOptionsFromJson(section, options_)); }

void DecodeController::Submit(const std::shared_ptr<const ShownFrame>& frame) {
    if (options_.on && frame) worker_->Submit(frame, options_.config);
}

void DecodeController::Show(std::shared_ptr<const FrameDecoding> decoding) {
    // A decoding under options changed since, or after decoding went off, is stale.
    if (decoding && !options_.on) return;
    // A failed decoding clears the rows as a null one does; its error text goes to the panel
    // below.
    rows_->ShowDecoding(decoding && decoding->result.error.empty() ? decoding : nullptr);
    if (!decoding) {
        panel_->ShowItems({}, {});
    } else if (!decoding->result.error.empty()) {
        panel_->ShowItems({}, tr("Cannot decode: %1").arg(QString::fromStdString(decoding->result.error)));
    } else {
        panel_->ShowItems(DecodeTableRows(*decoding), {});
    }
    emit decodingShown();
}

bool DecodeController::SaveTable(const QString& path, QString* error) const {
    std::ostringstream csv;
    // These are the rows the panel holds, which are current even while its table is hidden and not
    // yet refilled.
    WriteDecodeCsv(panel_->rows(), csv);
    const std::string bytes = csv.str();
    QFile file(path);
    // Accepting fewer bytes than were given counts as a failure, just as a refused open does.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        *error = tr("Cannot write %1").arg(path);
        return false;
    }
    return true;
}

void DecodeController::AskSaveTable() {
    const QString path = QFileDialog::getSaveFileName(panel_, tr("Save decoded items"), QString(), tr("CSV (*.csv)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) return;
    QString error;
    if (!SaveTable(path, &error)) QMessageBox::warning(panel_, tr("Save decoded items"), error);
}

}  // namespace qvscope
