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
#include "frame_decode_worker.h"
#include "frame_processor.h"
#include "generator_panel.h"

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

    // The window's size, place, docks and toolbars.
    void RestoreWindow(QMainWindow& window) const;
    void SaveWindow(const QMainWindow& window);

    // The generator's fields; a field never saved keeps its value in `defaults`.
    GeneratorFields Generator(const GeneratorFields& defaults) const;
    void SetGenerator(const GeneratorFields& fields);
    // The protocol decoding's options (decode/...); what was never saved keeps its value in `defaults`.
    DecodeViewOptions Decode(const DecodeViewOptions& defaults) const;
    void SetDecode(const DecodeViewOptions& options);

private:
    std::unique_ptr<QSettings> store_;
};

}  // namespace qvscope
