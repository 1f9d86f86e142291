// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "setup_controller.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QSaveFile>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

#include "instrument_session.h"
#include "setup_file.h"

namespace qvscope {
namespace {

// Writes the setup to a file as named sections and takes it back, the window's parts at once and
// the scope's codes in two stages. The codes first wait in pendingScope_ until the settings are
// read, then go out as changes, and waitingFor_ holds the highest change number until a frame
// reports it read. A new link during that second wait puts the sent codes back to pending. The
// applied signal ends the sequence, also when there was nothing to send.
constexpr const char* kScopeSection = "scope";
constexpr int kNoteShownMs = 5000;


}  // namespace

SetupController::SetupController(InstrumentSession* session, QMainWindow* window, std::vector<SetupPart> parts,
                                 QObject* parent)
    : QObject(parent), session_(session), window_(window), parts_(std::move(parts)) {
    connect(session, &InstrumentSession::settingsReadChanged, this, [this](bool read) {
        if (read && pendingScope_) ApplyScope();
    });
    connect(session, &InstrumentSession::frameArrived, this, &SetupController::TakeFrame);
    // Changes not read back when another link opens went with the old one:
    // the setup goes to the instrument of the new link once it is read.
    connect(session, &InstrumentSession::opening, this, [this] {
        if (waitingFor_ == 0) return;
        waitingFor_ = 0;
        pendingScope_ = sentScope_;
    });
}

QString SetupController::Save(const QString& path) const {
    QJsonObject sections;
    // With no settings read the section is left out, and loading such a file leaves the scope as
    // it is.
    if (session_->settingsRead() && session_->lastFrame()) {
        sections[kScopeSection] = ScopeSection(session_->lastFrame()->settings);
    }
    for (const SetupPart& part : parts_) sections[part.name] = part.save();
    QSaveFile file(path);
    // QSaveFile replaces the target only in commit, so a failed open or write leaves an earlier
    // setup intact.
    if (!file.open(QIODevice::WriteOnly) || file.write(SetupFileBytes(sections)) < 0 || !file.commit()) {
        return tr("Cannot write %1: %2").arg(path, file.errorString());
    }
    return QString();
}

QString SetupController::Load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return tr("Cannot read %1: %2").arg(path, file.errorString());
    const ParsedSetup parsed = ParseSetupFile(file.readAll());
    // Refused before any part is touched, so a bad file changes nothing.
    if (!parsed.refusal.isEmpty()) return tr("%1 is not loaded: %2").arg(path, parsed.refusal);
    for (const SetupPart& part : parts_) {
        if (parsed.sections.contains(part.name)) part.load(parsed.sections.value(part.name).toObject());
    }
    if (parsed.sections.contains(kScopeSection)) {
        pendingScope_ = SavedCodesOf(parsed.sections.value(kScopeSection).toObject());
        if (session_->settingsRead()) ApplyScope();
    } else {
        // Nothing to wait for; after the caller's own connections.
        QTimer::singleShot(0, this, &SetupController::applied);
    }
    return QString();
}

void SetupController::ApplyScope() {
    const std::shared_ptr<const ShownFrame>& frame = session_->lastFrame();
    if (!frame || !pendingScope_) return;
    // The changes are made against the newest frame's settings, so they must be worked out here
    // and not at load time.
    const std::vector<SettingChange> changes = ChangesToSetup(*pendingScope_, frame->settings);
    sentScope_ = std::move(*pendingScope_);
    // A moved-from optional still holds a value; without the reset applying() would stay true and
    // the next settings read would send the setup again.
    pendingScope_.reset();
    waitingFor_ = 0;
    // If the changes get numbers 41, 42 and 43, this ends at 43: a frame with changesRead 42 is
    // passed over, one with 43 or more completes the setup.
    for (const SettingChange& change : changes) waitingFor_ = std::max(waitingFor_, session_->Change(change));
    if (waitingFor_ == 0) QTimer::singleShot(0, this, &SetupController::applied);
}

void SetupController::TakeFrame(const std::shared_ptr<const ShownFrame>& frame) {
    if (waitingFor_ == 0 || frame->changesRead < waitingFor_) return;
    // Cleared before the signal, so a slot sees applying() without this wait and may load another
    // setup, whose own wait is then not wiped.
    waitingFor_ = 0;
    emit applied();
}

void SetupController::AskSave() {
    const QString path = QFileDialog::getSaveFileName(window_, tr("Save setup"), "setup.json",
                                                      tr("qvscope setups (*.json);;All files (*)"));
    // The dialog returns an empty path when cancelled, which is no error.
    if (path.isEmpty()) return;
    const QString refusal = Save(path);
    if (!refusal.isEmpty()) {
        QMessageBox::warning(window_, tr("Save setup"), refusal);
        return;
    }
    window_->statusBar()->showMessage(tr("Saved %1").arg(path), kNoteShownMs);
}

void SetupController::AskLoad() {
    const QString path = QFileDialog::getOpenFileName(window_, tr("Load setup"), QString(),
                                                      tr("qvscope setups (*.json);;All files (*)"));
    if (path.isEmpty()) return;
    const QString refusal = Load(path);
    if (!refusal.isEmpty()) {
        QMessageBox::warning(window_, tr("Load setup"), refusal);
        return;
    }
    window_->statusBar()->showMessage(tr("Loaded %1").arg(path), kNoteShownMs);
}

}  // namespace qvscope
