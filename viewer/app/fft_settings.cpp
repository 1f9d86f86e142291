// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "fft_settings.h"

#include <QJsonValue>
#include <QSettings>

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

#include "enum_names.h"

namespace qvscope {
namespace {

// Converts FFT options to and from keyed values, for both QSettings and JSON. Read and Write hold
// the one list of keys, and the four public functions only supply a way to look up or store a
// value, so the two formats can't drift apart. Each value read is checked on its own, and one that
// fails leaves the option passed in as it was.
constexpr std::array<std::pair<FftWindow, const char*>, kFftWindowCount> kWindowNames{{
    {FftWindow::kRectangular, "rectangular"},
    {FftWindow::kHann, "hann"},
    {FftWindow::kHamming, "hamming"},
    {FftWindow::kBlackmanHarris, "blackman-harris"},
    {FftWindow::kFlatTop, "flat-top"},
}};
constexpr std::array<std::pair<FftLevelUnit, const char*>, 2> kUnitNames{{
    {FftLevelUnit::kDbv, "dBV"},
    {FftLevelUnit::kVoltsRms, "Vrms"},
}};
// The position here is the index into FftOptions::sources, so the order must match that array.
constexpr std::array<const char*, 3> kSourceKeys{"ch1", "ch2", "math"};

// One source of values by key: QSettings' and a JSON object's differ only
// in how a value is looked up and what its absence looks like.
using Lookup = std::function<QVariant(const QString& key)>;

std::optional<int> IntIn(const QVariant& value, int lowest, int highest) {
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!value.isValid() || !ok || number < lowest || number > highest) return std::nullopt;
    return number;
}

// Zero passes, while negative, infinite and NaN values count as malformed. There is no upper limit
// here.
std::optional<double> FrequencyIn(const QVariant& value) {
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!value.isValid() || !ok || !std::isfinite(number) || number < 0.0) return std::nullopt;
    return number;
}

// A settings store kept as text gives back "true" or "1" where JSON gives a real bool, so both
// forms are taken. Other text, such as "yes", counts as malformed rather than as false.
std::optional<bool> FlagIn(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    const QString text = value.toString();
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
}

// `options` comes in holding the current values and is overwritten key by key. With averages at 8,
// a stored 0 fails the range 1 .. kMostFftAverages and 8 stays, while the other keys are still
// read.
FftOptions Read(const Lookup& lookup, FftOptions options) {
    for (std::size_t s = 0; s < kSourceKeys.size(); ++s) {
        options.sources[s] = FlagIn(lookup(kSourceKeys[s])).value_or(options.sources[s]);
    }
    options.window = ValueOf(kWindowNames, lookup("window").toString()).value_or(options.window);
    options.unit = ValueOf(kUnitNames, lookup("unit").toString()).value_or(options.unit);
    options.averages = IntIn(lookup("averages"), 1, kMostFftAverages).value_or(options.averages);
    options.peaks = IntIn(lookup("peaks"), 0, kMostFftPeaks).value_or(options.peaks);
    options.centreHz = FrequencyIn(lookup("centreHz")).value_or(options.centreHz);
    options.spanHz = FrequencyIn(lookup("spanHz")).value_or(options.spanHz);
    return options;
}

void Write(const std::function<void(const QString&, const QVariant&)>& put, const FftOptions& options) {
    for (std::size_t s = 0; s < kSourceKeys.size(); ++s) put(kSourceKeys[s], options.sources[s]);
    put("window", NameOf(kWindowNames, options.window));
    put("unit", NameOf(kUnitNames, options.unit));
    put("averages", options.averages);
    put("peaks", options.peaks);
    put("centreHz", options.centreHz);
    put("spanHz", options.spanHz);
}

constexpr const char* kGroup = "fft/";

}  // namespace

FftOptions ReadFftOptions(const QSettings& store, FftOptions current) {
    return Read([&](const QString& key) { return store.value(kGroup + key); }, current);
}

void WriteFftOptions(QSettings& store, const FftOptions& options) {
    Write([&](const QString& key, const QVariant& value) { store.setValue(kGroup + key, value); }, options);
}

QJsonObject FftOptionsToJson(const FftOptions& options) {
    QJsonObject section;
    Write([&](const QString& key, const QVariant& value) { section.insert(key, QJsonValue::fromVariant(value)); },
          options);
    return section;
}

FftOptions FftOptionsFromJson(const QJsonObject& section, FftOptions current) {
    return Read(
        [&](const QString& key) {
            const QJsonValue value = section.value(key);
            // A JSON null would become a valid variant holding a null pointer. Turning it into an
            // invalid one makes it count as absent.
            return value.isUndefined() || value.isNull() ? QVariant() : value.toVariant();
        },
        current);
}

}  // namespace qvscope
