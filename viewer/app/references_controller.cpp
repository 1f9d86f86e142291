// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "references_controller.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonValue>
#include <QMessageBox>

#include <memory>

#include "instrument_session.h"
#include "qv/client/sigrok_session.h"
#include "reference_session.h"
#include "references_panel.h"
#include "scope_view.h"
#include "status_line_controller.h"
#include "viewer_settings.h"

namespace qvscope {
namespace {

// Keeps the reference slots, filling them from the shown frame, a sigrok session file or a saved
// setup. Each change edits references_ and ends in Publish(), which hands the slots to the view,
// the panel and the settings and renews the traces to be measured. Where a slot's trace changes,
// SaveSlotFile() also brings the slot's own file up to date, and LoadSlotFiles() reads these files
// at the next start. The helpers ahead of the class turn a trace into JSON for a setup and back,
// refusing a trace as a whole when a part is missing or unusable.
QString SlotFile(const QString& folder, int slot) {
    return folder + "/" + QString::fromStdString(ReferenceName(slot)) + ".sr";
}

// "CH1", "CH2" or "M", as the screen names the trace.
QString TraceName(int channel) {
    const std::optional<MeasuredSource> source = SourceOfTrace(channel);
    return source ? QString::fromUtf8(SourceName(*source)) : QString::number(channel);
}

// The samples as little-endian float32 in base64: exact and a quarter the
// size of a JSON array of numbers.
QString ValuesText(const std::vector<float>& values) {
    // Three samples are 12 bytes and become 16 characters.
    const std::vector<std::uint8_t> bytes = qv::client::LittleEndianFloats(values);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())).toBase64());
}

std::optional<std::vector<float>> ValuesOf(const QJsonValue& text) {
    if (!text.isString()) return std::nullopt;
    // Without the abort option Qt skips characters that are not base64, and the bytes after them
    // would shift into wrong samples.
    const auto decoded = QByteArray::fromBase64Encoding(text.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty()) return std::nullopt;
    return qv::client::FloatsOfLittleEndian(
        {reinterpret_cast<const std::uint8_t*>(decoded.decoded.data()), static_cast<std::size_t>(decoded.decoded.size())});
}

// TraceOf() needs every one of these keys with the same type; one renamed or left out here makes
// it refuse the trace.
QJsonObject TraceObject(const ReferenceTrace& trace) {
    return QJsonObject{{"source", QString::fromStdString(trace.source)},
                       {"unit", QString::fromStdString(trace.unit)},
                       {"perDivision", trace.perDivision},
                       {"zeroCode", trace.scale.zeroCode},
                       {"voltsPerStep", trace.scale.voltsPerStep},
                       {"firstTime", trace.firstTime},
                       {"interval", trace.interval},
                       {"values", ValuesText(trace.values)}};
}

std::optional<ReferenceTrace> TraceOf(const QJsonObject& object) {
    for (const char* key : {"perDivision", "zeroCode", "voltsPerStep", "firstTime", "interval"}) {
        if (!object.value(key).isDouble()) return std::nullopt;
    }
    std::optional<std::vector<float>> values = ValuesOf(object.value("values"));
    if (!values || !object.value("source").isString() || !object.value("unit").isString()) return std::nullopt;
    ReferenceTrace trace;
    trace.source = object.value("source").toString().toStdString();
    trace.unit = object.value("unit").toString().toStdString();
    trace.perDivision = object.value("perDivision").toDouble();
    trace.scale = {object.value("zeroCode").toDouble(), object.value("voltsPerStep").toDouble()};
    trace.firstTime = object.value("firstTime").toDouble();
    trace.interval = object.value("interval").toDouble();
    trace.values = std::move(*values);
    // Written as !(x > 0) so that NaN is refused along with zero and negative numbers. The zero
    // code and first time may have either sign.
    if (!(trace.perDivision > 0) || !(trace.scale.voltsPerStep > 0) || !(trace.interval > 0)) return std::nullopt;
    return WithinPointLimit(std::move(trace));
}

}  // namespace

ReferencesController::ReferencesController(InstrumentSession* session, ReferencesPanel* panel, ScopeView* view,
                                           ViewerSettings* settings, StatusLineController* status, QWidget* window,
                                           QObject* parent)
    : QObject(parent), session_(session), panel_(panel), view_(view), settings_(settings), status_(status), window_(window) {
    // Publish() leaves the references in the view's display, so a controller built later for the
    // same view goes on with those and reads neither the settings nor the slot files.
    if (view_->display().references) {
        references_ = *view_->display().references;
    } else {
        references_.options = settings_->References();
        LoadSlotFiles();
    }
    connect(panel_, &ReferencesPanel::takeClicked, this, &ReferencesController::Take);
    connect(panel_, &ReferencesPanel::shownToggled, this, &ReferencesController::SetShown);
    connect(panel_, &ReferencesPanel::sourceChosen, this, &ReferencesController::SetSource);
    connect(panel_, &ReferencesPanel::clearClicked, this, &ReferencesController::Clear);
    connect(panel_, &ReferencesPanel::saveClicked, this, &ReferencesController::AskSaveFrameSession);
    connect(panel_, &ReferencesPanel::loadClicked, this, &ReferencesController::AskLoadReferences);
    // The referenceChanged signals sent from here come before the creator can connect to them; it
    // has to ask Measured() for the traces restored.
    Publish();
}

void ReferencesController::LoadSlotFiles() {
    for (int slot = 0; slot < kReferenceCount; ++slot) {
        const QString path = SlotFile(settings_->ReferenceFolder(), slot);
        // No file means an empty slot, as SaveSlotFile() removes the file of a cleared one. A file
        // that can't be read is noted, and the loop goes on to the other slots.
        if (!QFile::exists(path)) continue;
        try {
            const std::vector<ReferenceTrace> traces =
                ReferencesOfSession(qv::client::ReadSigrokSessionFile(path.toStdString()));
            references_.traces[slot] = traces.front();
        } catch (const qv::client::SigrokSessionError& error) {
            status_->ShowNote(tr("%1 not restored: %2")
                                  .arg(QString::fromStdString(ReferenceName(slot)), QString::fromStdString(error.what())));
        }
    }
}

// Written when a slot changes, so that a crash loses nothing.
void ReferencesController::SaveSlotFile(int slot) const {
    const QString path = SlotFile(settings_->ReferenceFolder(), slot);
    // Were the file left, the cleared reference would be back at the next start.
    if (!references_.traces[slot]) {
        QFile::remove(path);
        return;
    }
    try {
        QDir().mkpath(settings_->ReferenceFolder());
        qv::client::WriteSigrokSessionFile(SessionOfReference(*references_.traces[slot]), path.toStdString());
    } catch (const qv::client::SigrokSessionError& error) {
        // Only a note: the reference stays in its slot for this run.
        status_->ShowNote(tr("%1 not kept for the next run: %2")
                              .arg(QString::fromStdString(ReferenceName(slot)), QString::fromStdString(error.what())));
    }
}

void ReferencesController::Publish() {
    // The display is copied and only its references replaced, so its other settings stay as the
    // view has them.
    DisplayState display = view_->display();
    // A fresh constant copy each time: whoever still holds the former one doesn't see later edits
    // of references_.
    display.references = std::make_shared<const ReferenceTraces>(references_);
    view_->SetDisplay(display);
    panel_->ShowReferences(references_);
    settings_->SetReferences(references_.options);
    // Each slot's trace is measured once, when another takes its place: a
    // switch or a source chosen leaves the others as they are.
    for (int slot = 0; slot < kReferenceCount; ++slot) {
        // A slot switched off counts as empty here. Switching it off drops its measured trace and
        // signals that slot alone; switching it on again builds the trace anew.
        const SharedReference shown = references_.options.shown[slot] ? references_.traces[slot] : SharedReference();
        if (shown.SameAs(measuredFrom_[slot])) continue;
        measuredFrom_[slot] = shown;
        measured_[slot] = shown ? std::optional<ShownTrace>(TraceToMeasure(*shown)) : std::nullopt;
        // Sent after measured_ is renewed, so a receiver that calls Measured() finds this slot's
        // new trace. Slots further on may still hold their former one at that moment.
        emit referenceChanged(slot);
    }
}

// The pointers lead into measured_ and are null for a slot that is empty or switched off. They
// hold only until Publish() replaces that slot's trace, so ask again after referenceChanged rather
// than keep them.
MeasuredReferences ReferencesController::Measured() const {
    MeasuredReferences measured{};
    for (int slot = 0; slot < kReferenceCount; ++slot) {
        if (measured_[slot]) measured[slot] = &*measured_[slot];
    }
    return measured;
}

void ReferencesController::Take(int slot) {
    if (slot < 0 || slot >= kReferenceCount) return;
    const std::shared_ptr<const ShownFrame>& frame = session_->shownFrame();
    const int channel = references_.options.source[slot];
    const QString name = QString::fromStdString(ReferenceName(slot));
    // Both refusals return before anything is altered: the slot keeps its former trace, switch and
    // file.
    if (!frame) {
        status_->ShowNote(tr("%1: no frame is shown yet").arg(name));
        return;
    }
    std::optional<ReferenceTrace> trace = ReferenceOf(*frame, channel);
    if (!trace) {
        status_->ShowNote(tr("%1: the frame shown has no %2 trace").arg(name, TraceName(channel)));
        return;
    }
    references_.traces[slot] = std::move(trace);
    // Taking a reference also switches it on, even if the slot was hidden before.
    references_.options.shown[slot] = true;
    SaveSlotFile(slot);
    Publish();
}

void ReferencesController::SetShown(int slot, bool shown) {
    if (slot < 0 || slot >= kReferenceCount) return;
    // The trace and its file stay, so the slot can be shown again without taking it anew.
    references_.options.shown[slot] = shown;
    Publish();
}

void ReferencesController::SetSource(int slot, int channel) {
    if (slot < 0 || slot >= kReferenceCount) return;
    // Counts from the next Take(); a trace already in the slot stays as it was taken.
    references_.options.source[slot] = ReferenceSourceOf(channel);
    Publish();
}

void ReferencesController::Clear(int slot) {
    if (slot < 0 || slot >= kReferenceCount) return;
    // The slot's switch and source are kept; only its trace goes, and with it the file.
    references_.traces[slot].reset();
    SaveSlotFile(slot);
    Publish();
}

void ReferencesController::SaveFrameSession(const QString& path) const {
    const std::shared_ptr<const ShownFrame>& frame = session_->shownFrame();
    // The same error type as a failed write, so a caller handles both in one place.
    if (!frame) throw qv::client::SigrokSessionError("no frame is shown yet");
    qv::client::WriteSigrokSessionFile(SessionOfFrame(*frame, references_), path.toStdString());
}

int ReferencesController::LoadReferences(const QString& path) {
    // Reading and converting come before references_ is touched: an error thrown by either leaves
    // the slots as they were.
    const qv::client::SigrokSession session = qv::client::ReadSigrokSessionFile(path.toStdString());
    const std::vector<ReferenceTrace> loaded = ReferencesOfSession(session);
    // PlaceInFreeSlots() returns only how many were placed; comparing with this copy tells which
    // slots they went to.
    const std::array<SharedReference, kReferenceCount> before = references_.traces;
    const int placed = references_.PlaceInFreeSlots(loaded);
    // Only the slots filled now: the others' files hold what they did.
    for (int slot = 0; slot < kReferenceCount; ++slot) {
        if (!references_.traces[slot].SameAs(before[slot])) SaveSlotFile(slot);
    }
    Publish();
    QStringList notes;
    for (const std::string& note : session.notes) notes << QString::fromStdString(note);
    // Each loaded trace is compared with the channel of the same index; a different number of
    // points means it was thinned, and the user is told.
    for (std::size_t k = 0; k < loaded.size() && k < session.analog.size(); ++k) {
        const std::size_t read = session.analog[k].values.size();
        if (loaded[k].values.size() == read) continue;
        notes << tr("%1: %2 points kept as %3 (lowest and highest of each run)")
                     .arg(QString::fromStdString(loaded[k].source))
                     .arg(read)
                     .arg(loaded[k].values.size());
    }
    // With two slots free and three channels read, placed is 2 and the note says "2 of 3 channels
    // loaded".
    if (placed < static_cast<int>(loaded.size())) {
        notes << tr("%1 of %2 channels loaded: no free slot for the rest").arg(placed).arg(loaded.size());
    }
    // Any notes take the place of the plain "Loaded" message.
    status_->ShowNote(notes.isEmpty() ? tr("Loaded %1 references from %2").arg(placed).arg(path) : notes.join("; "));
    return placed;
}

void ReferencesController::AskSaveFrameSession() {
    const QString path = QFileDialog::getSaveFileName(window_, tr("Save frame as sigrok session"), "frame.sr",
                                                      tr("sigrok sessions (*.sr)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) return;
    try {
        SaveFrameSession(path);
        status_->ShowNote(tr("Saved %1").arg(path));
    } catch (const qv::client::SigrokSessionError& error) {
        QMessageBox::warning(window_, tr("Save frame as sigrok session"), QString::fromStdString(error.what()));
    }
}

void ReferencesController::AskLoadReferences() {
    const QString path = QFileDialog::getOpenFileName(window_, tr("Load references from sigrok session"), QString(),
                                                      tr("sigrok sessions (*.sr)"));
    if (path.isEmpty()) return;
    try {
        // The count returned isn't needed: LoadReferences() has already put its own note in the
        // status line.
        LoadReferences(path);
    } catch (const qv::client::SigrokSessionError& error) {
        QMessageBox::warning(window_, tr("Load references from sigrok session"), QString::fromStdString(error.what()));
    }
}

QJsonObject ReferencesController::SaveSetup() const {
    QJsonArray shown, sources, traces;
    for (int slot = 0; slot < kReferenceCount; ++slot) {
        shown.append(references_.options.shown[slot]);
        sources.append(references_.options.source[slot]);
        // The position in each array is the slot's number, so an empty slot is written as null,
        // which LoadSetup() takes as an order to clear it.
        traces.append(references_.traces[slot] ? QJsonValue(TraceObject(*references_.traces[slot])) : QJsonValue());
    }
    return QJsonObject{{"shown", shown}, {"source", sources}, {"traces", traces}};
}

// Takes what it can use and leaves the rest: a key that is missing, or an array shorter than the
// slots, keeps the present values of the slots it doesn't reach.
void ReferencesController::LoadSetup(const QJsonObject& section) {
    const QJsonArray shown = section.value("shown").toArray();
    const QJsonArray sources = section.value("source").toArray();
    const QJsonArray traces = section.value("traces").toArray();
    for (int slot = 0; slot < kReferenceCount; ++slot) {
        if (slot < shown.size() && shown[slot].isBool()) references_.options.shown[slot] = shown[slot].toBool();
        const int source = slot < sources.size() && sources[slot].isDouble() ? sources[slot].toInt() : 0;
        // Any other number, or an entry that isn't one, keeps the slot's present source.
        if (source == 1 || source == 2 || source == kMathTrace) references_.options.source[slot] = source;
        if (slot >= traces.size()) continue;
        SharedReference trace = references_.traces[slot];
        // Null clears the slot, while an entry TraceOf() refuses keeps the trace already there, so
        // a damaged setup doesn't wipe a reference.
        if (traces[slot].isNull()) {
            trace.reset();
        } else if (std::optional<ReferenceTrace> read = TraceOf(traces[slot].toObject())) {
            trace = std::move(read);
        }
        // A setup loaded again rewrites none of the slot files it leaves as they were.
        if (trace == references_.traces[slot]) continue;
        references_.traces[slot] = std::move(trace);
        // Follows the assignment because it writes what references_ holds, or removes the file if
        // the slot is now empty.
        SaveSlotFile(slot);
    }
    // Once, after all slots, so the view and panel get the setup whole.
    Publish();
}

}  // namespace qvscope
