// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Everything qvscope keeps between runs, under the keys earlier versions
// used, so a user's saved settings carry over: the language, the last
// instrument, the window's layout, the processing options and the
// generator's fields.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

#include "acquisition_worker.h"
#include "frame_history.h"
#include "display_panel.h"
#include "frame_decode_worker.h"
#include "frame_processor.h"
#include "generator_panel.h"
#include "measurement_statistics.h"
#include "reference_traces.h"

class QMainWindow;
class QSettings;

namespace qvscope {

class ViewerSettings {
public:
    // The application's own settings (its organisation and name).
    ViewerSettings();
    // Settings in an INI file of their own.
    explicit ViewerSettings(const QString& iniFile);
    ~ViewerSettings();
    ViewerSettings(const ViewerSettings&) = delete;
    ViewerSettings& operator=(const ViewerSettings&) = delete;

    // "system", "en" or "zh_CN".
    QString Language() const;
    void SetLanguage(const QString& code);

    // The last instrument opened, if any was remembered.
    std::optional<InstrumentTarget> Instrument() const;
    void SetInstrument(const InstrumentTarget& target);

    ProcessingOptions Processing() const;
    void SetProcessing(const ProcessingOptions& options);

    // Persistence and the acquisition mode; a value out of range keeps its default.
    DisplayOptions Display() const;
    void SetDisplay(const DisplayOptions& options);

    // The window's size, place, docks and toolbars.
    void RestoreWindow(QMainWindow& window) const;
    void SaveWindow(const QMainWindow& window);

    // The generator's fields; a field never saved keeps its value in `defaults`.
    GeneratorFields Generator(const GeneratorFields& defaults) const;
    void SetGenerator(const GeneratorFields& fields);
    // The protocol decoding's options (decode/...); what was never saved keeps its value in `defaults`.
    DecodeViewOptions Decode(const DecodeViewOptions& defaults) const;
    void SetDecode(const DecodeViewOptions& options);

    // How many frames and bytes the frame history keeps.
    HistoryBounds History() const;
    void SetHistory(const HistoryBounds& bounds);
    // The measurements chosen as chips under the screen.
    StatisticsOptions Statistics() const;
    void SetStatistics(const StatisticsOptions& options);
    // The reference slots' switches and sources ("references/..."); the
    // traces themselves are sigrok session files in ReferenceFolder().
    ReferenceOptions References() const;
    void SetReferences(const ReferenceOptions& options);
    // Beside the settings file: "<its name>-references".
    QString ReferenceFolder() const;

private:
    std::unique_ptr<QSettings> store_;
};

}  // namespace qvscope
