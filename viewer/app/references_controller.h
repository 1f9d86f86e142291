// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The references R1-R4: takes a trace of the frame shown into a slot, puts
// the slots on the screen (under the live traces), keeps them across runs
// (each slot a sigrok session file in the settings' reference folder, the
// switches in the settings) and saves the frame shown as a sigrok session
// or loads one's channels into the free slots. A controller built again
// (a change of language) takes the slots over from the screen.
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <array>
#include <optional>

#include "measurement_statistics.h"
#include "reference_traces.h"

class QWidget;

namespace qvscope {

class InstrumentSession;
class ReferencesPanel;
class ScopeView;
class StatusLineController;
class ViewerSettings;

class ReferencesController : public QObject {
    Q_OBJECT
public:
    ReferencesController(InstrumentSession* session, ReferencesPanel* panel, ScopeView* view, ViewerSettings* settings,
                         StatusLineController* status, QWidget* window, QObject* parent = nullptr);

    const ReferenceTraces& references() const { return references_; }
    // The references switched on, as the measurements take them; valid
    // until the next change, which referenceChanged announces.
    MeasuredReferences Measured() const;

    // A note in the status line when the frame shown has no such trace.
    void Take(int slot);
    void SetShown(int slot, bool shown);
    void SetSource(int slot, int channel);
    void Clear(int slot);

    // Throw SigrokSessionError with the reason.
    void SaveFrameSession(const QString& path) const;
    // The number of the file's channels that found a free slot.
    int LoadReferences(const QString& path);

    void AskSaveFrameSession();
    void AskLoadReferences();

    // The setup file's "references" section: the switches, the sources and
    // each slot's trace (null for an empty one).
    QJsonObject SaveSetup() const;
    // Unknown keys are passed over; a missing or malformed one keeps what is there.
    void LoadSetup(const QJsonObject& section);

signals:
    // A slot's trace as measured changed: taken, loaded, cleared, switched.
    void referenceChanged(int slot);

private:
    void LoadSlotFiles();
    void SaveSlotFile(int slot) const;
    // The screen, the panel and the settings after a change.
    void Publish();

    InstrumentSession* session_;
    ReferencesPanel* panel_;
    ScopeView* view_;
    ViewerSettings* settings_;
    StatusLineController* status_;
    QWidget* window_;
    ReferenceTraces references_;
    // What each slot measures and the trace it was made of.
    std::array<std::optional<ShownTrace>, kReferenceCount> measured_;
    std::array<SharedReference, kReferenceCount> measuredFrom_;
};

}  // namespace qvscope
