// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "viewer_settings.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QMainWindow>
#include <QSettings>

#include "decode_setup.h"
#include "fft_settings.h"
#include "instrument_picker.h"

namespace qvscope {
namespace {

// Keeps the viewer's option structs as single values in one QSettings store, with a getter and a
// setter for each group. The setters write what they are given straight into the store. Checking
// is left to the getters, because the stored text may have been changed between runs. The key
// strings are the contract between the two halves, so a key changed in one method alone loses the
// user's value. QSettings holds writes in memory and flushes them later, at the latest when it is
// destroyed.
constexpr const char* kUsbPrefix = "usb:";
constexpr const char* kTcpPrefix = "tcp:";

}  // namespace

// QSettings takes its location from the organisation and application name, so both must be set on
// the application before this runs.
ViewerSettings::ViewerSettings() : store_(std::make_unique<QSettings>()) {}

ViewerSettings::ViewerSettings(const QString& iniFile)
    : store_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

// Defined here because the header only forward-declares QSettings, and unique_ptr needs the
// complete type to delete it.
ViewerSettings::~ViewerSettings() = default;

QString ViewerSettings::Language() const { return store_->value("language", "system").toString(); }

void ViewerSettings::SetLanguage(const QString& code) { store_->setValue("language", code); }

// Reads back the text SetInstrument wrote: "usb:2" gives slot 2 with no TCP part. An absent key or
// another prefix gives no target.
std::optional<InstrumentTarget> ViewerSettings::Instrument() const {
    const QString key = store_->value("instrument").toString();
    if (key.startsWith(kUsbPrefix)) return InstrumentTarget{std::nullopt, key.mid(4).toInt()};
    if (key.startsWith(kTcpPrefix)) {
        QString error;
        // Both prefixes are four characters long, which is what mid(4) relies on here and above.
        // The error text is dropped, since nobody is there to read it at this point.
        return TcpTargetOf(key.mid(4), error);
    }
    return std::nullopt;
}

void ViewerSettings::SetInstrument(const InstrumentTarget& target) {
    // A target with a TCP part is stored by its address text and its slot is not kept.
    store_->setValue("instrument", target.tcp ? kTcpPrefix + QString::fromStdString(target.tcp->text)
                                              : kUsbPrefix + QString::number(target.slot));
}

ProcessingOptions ViewerSettings::Processing() const {
    ProcessingOptions options;
    options.method =
        static_cast<InterpolationMethod>(store_->value("processing/method", int(options.method)).toInt());
    options.softwareTrigger = store_->value("processing/softwareTrigger", options.softwareTrigger).toBool();
    options.math = static_cast<MathOperation>(store_->value("processing/math", int(options.math)).toInt());
    // Earlier versions kept one FFT channel, 1 or 2, under "processing/fft".
    const int earlierChannel = store_->value("processing/fft", 0).toInt();
    // The stored channel counts from 1 and the array from 0, so 2 switches on sources[1]. This
    // comes before ReadFftOptions, which receives the result as its starting options.
    if (earlierChannel == 1 || earlierChannel == 2) options.fft.sources[earlierChannel - 1] = true;
    options.fft = ReadFftOptions(*store_, options.fft);
    return options;
}

void ViewerSettings::SetProcessing(const ProcessingOptions& options) {
    store_->setValue("processing/method", int(options.method));
    store_->setValue("processing/softwareTrigger", options.softwareTrigger);
    store_->setValue("processing/math", int(options.math));
    // Left in place, the single-channel key would switch its source on again at every later
    // Processing(), even after the user had turned it off.
    store_->remove("processing/fft");
    WriteFftOptions(*store_, options.fft);
}

DisplayOptions ViewerSettings::Display() const {
    DisplayOptions options;
    const int persistence = store_->value("persistence/mode", int(options.persistence.mode)).toInt();
    // The number is compared before the cast, so no value outside the enumeration gets through.
    // The test relies on kOff being the lowest mode and kInfinite the highest.
    if (persistence >= int(PersistenceMode::kOff) && persistence <= int(PersistenceMode::kInfinite)) {
        options.persistence.mode = static_cast<PersistenceMode>(persistence);
    }
    const double decay = store_->value("persistence/decaySeconds", options.persistence.decaySeconds).toDouble();
    // Both ends are allowed. A stored NaN fails both comparisons and so leaves the default as
    // well.
    if (decay >= kShortestDecaySeconds && decay <= kLongestDecaySeconds) options.persistence.decaySeconds = decay;
    const int acquisition = store_->value("averaging/mode", int(options.averaging.mode)).toInt();
    if (acquisition >= int(AcquisitionMode::kNormal) && acquisition <= int(AcquisitionMode::kEnvelope)) {
        options.averaging.mode = static_cast<AcquisitionMode>(acquisition);
    }
    const int frames = store_->value("averaging/frames", options.averaging.frames).toInt();
    if (frames >= kFewestAveraged && frames <= kMostAveraged) options.averaging.frames = frames;
    return options;
}

void ViewerSettings::SetDisplay(const DisplayOptions& options) {
    store_->setValue("persistence/mode", int(options.persistence.mode));
    store_->setValue("persistence/decaySeconds", options.persistence.decaySeconds);
    store_->setValue("averaging/mode", int(options.averaging.mode));
    store_->setValue("averaging/frames", options.averaging.frames);
}

DecodeViewOptions ViewerSettings::Decode(const DecodeViewOptions& defaults) const {
    // An absent or malformed value parses to a null document, whose object() is empty, so the call
    // below then gets no saved fields, only the defaults.
    const QJsonDocument saved = QJsonDocument::fromJson(store_->value("decode/options").toByteArray());
    return DecodeOptionsFromJson(saved.object(), defaults);
}

void ViewerSettings::SetDecode(const DecodeViewOptions& options) {
    store_->setValue("decode/options", QJsonDocument(DecodeOptionsToJson(options)).toJson(QJsonDocument::Compact));
}

// Docks and toolbars must already exist, with their object names set, because restoreState finds
// them by name. With nothing saved, both calls get an empty array and leave the window as it is.
void ViewerSettings::RestoreWindow(QMainWindow& window) const {
    window.restoreGeometry(store_->value("geometry").toByteArray());
    window.restoreState(store_->value("windowState").toByteArray());
}

void ViewerSettings::SaveWindow(const QMainWindow& window) {
    store_->setValue("geometry", window.saveGeometry());
    store_->setValue("windowState", window.saveState());
}

GeneratorFields ViewerSettings::Generator(const GeneratorFields& defaults) const {
    GeneratorFields fields;
    fields.wave = store_->value("generator/wave", 0).toInt();
    // The default stands in only for an absent key; stored text that is no number reads as 0.
    fields.frequency = store_->value("generator/frequency", defaults.frequency).toDouble();
    fields.amplitude = store_->value("generator/amplitude", defaults.amplitude).toDouble();
    fields.offset = store_->value("generator/offset", defaults.offset).toDouble();
    fields.duty = store_->value("generator/duty", defaults.duty).toDouble();
    return fields;
}

void ViewerSettings::SetGenerator(const GeneratorFields& fields) {
    store_->setValue("generator/wave", fields.wave);
    store_->setValue("generator/frequency", fields.frequency);
    store_->setValue("generator/amplitude", fields.amplitude);
    store_->setValue("generator/offset", fields.offset);
    store_->setValue("generator/duty", fields.duty);
}

HistoryBounds ViewerSettings::History() const {
    // A value edited by hand or of another version: what is no count keeps
    // the default, what is out of range is brought within it.
    HistoryBounds bounds;
    bool ok = false;
    // An absent key also sets ok to false, so the bounds' own default stays. The second read below
    // overwrites ok, so each test must directly follow its read.
    const qulonglong frames = store_->value("history/frames").toULongLong(&ok);
    if (ok) bounds.frames = frames;
    const qulonglong bytes = store_->value("history/bytes").toULongLong(&ok);
    if (ok) bounds.bytes = bytes;
    return WithinChoosableBounds(bounds);
}

void ViewerSettings::SetHistory(const HistoryBounds& bounds) {
    // The cast picks one definite QVariant constructor, whatever integer type the bounds use.
    store_->setValue("history/frames", qulonglong(bounds.frames));
    store_->setValue("history/bytes", qulonglong(bounds.bytes));
}

StatisticsOptions ViewerSettings::Statistics() const {
    std::vector<std::string> keys;
    // An absent key gives an empty list, so OptionsOfKeys is then called with no keys.
    for (const QString& key : store_->value("statistics/chosen").toStringList()) keys.push_back(key.toStdString());
    return OptionsOfKeys(keys);
}

void ViewerSettings::SetStatistics(const StatisticsOptions& options) {
    QStringList keys;
    for (const std::string& key : KeysOf(options)) keys << QString::fromStdString(key);
    store_->setValue("statistics/chosen", keys);
}

ReferenceOptions ViewerSettings::References() const {
    ReferenceOptions options;
    for (int slot = 0; slot < kReferenceCount; ++slot) {
        // Keys count from 1 like the names R1 to R4: slot 0 is stored under "references/shown1".
        const QString number = QString::number(slot + 1);
        options.shown[slot] = store_->value("references/shown" + number, options.shown[slot]).toBool();
        options.source[slot] =
            ReferenceSourceOf(store_->value("references/source" + number, options.source[slot]).toInt());
    }
    return options;
}

void ViewerSettings::SetReferences(const ReferenceOptions& options) {
    for (int slot = 0; slot < kReferenceCount; ++slot) {
        const QString number = QString::number(slot + 1);
        store_->setValue("references/shown" + number, options.shown[slot]);
        store_->setValue("references/source" + number, options.source[slot]);
    }
}

// Only the last suffix is cut, so "/data/scope.bench.ini" gives "/data/scope.bench-references".
// The path is only worked out here; the folder is not created.
QString ViewerSettings::ReferenceFolder() const {
    const QFileInfo file(store_->fileName());
    return file.absolutePath() + "/" + file.completeBaseName() + "-references";
}

}  // namespace qvscope
