// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "setup_file.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonParseError>

#include <array>
#include <cmath>
#include <utility>

#include "enum_names.h"

namespace qvscope {
namespace {

// Turns a window's setup into JSON bytes and back. SetupFileBytes stamps the given sections with a
// format name and a version; ParseSetupFile checks both stamps and hands back the members that are
// objects, or a refusal text. The Section functions build one section each, and their counterparts
// ending in Of read it again. Reading is lenient inside a section: a malformed member is dropped,
// or leaves the caller's current value in place, so an incomplete file still loads.
constexpr const char* kFormatKey = "format";
constexpr const char* kFormatName = "qvscope-setup";
constexpr const char* kVersionKey = "version";

// These tables serve both directions, ProcessingSection writing the name and ProcessingOf looking
// it up. A changed string would make names in setups already saved unknown, and the current value
// would then stay.
constexpr std::array kMethods = {std::pair{InterpolationMethod::kStep, "step"},
                                 std::pair{InterpolationMethod::kLinear, "linear"},
                                 std::pair{InterpolationMethod::kSinc, "sinc"}};
constexpr std::array kMaths = {std::pair{MathOperation::kNone, "none"}, std::pair{MathOperation::kAdd, "add"},
                               std::pair{MathOperation::kSubtract, "subtract"},
                               std::pair{MathOperation::kMultiply, "multiply"},
                               std::pair{MathOperation::kDivide, "divide"}};

// An integer member, or nullopt for anything else (1.5, "1", true).
std::optional<int> IntegerOf(const QJsonValue& value) {
    // JSON has one number type, so a whole number is told by its value: 16.0 gives 16, 1.5 gives
    // nullopt. The 1e9 bound keeps the cast within int, where converting a larger double would be
    // undefined.
    if (!value.isDouble()) return std::nullopt;
    const double number = value.toDouble();
    if (number != std::floor(number) || std::abs(number) > 1e9) return std::nullopt;
    return static_cast<int>(number);
}

double NumberOr(const QJsonValue& value, double current) {
    return value.isDouble() && std::isfinite(value.toDouble()) ? value.toDouble() : current;
}

// Setups of before the FFT's own section kept one FFT channel (0: none)
// in the processing section; a file's "fft" section, when it says which
// sources, has the last word.
void MoveEarlierFftChannel(QJsonObject& sections) {
    // A missing section or member reads as an undefined value, which IntegerOf turns into nullopt,
    // so setups without the key leave here untouched.
    const std::optional<int> channel = IntegerOf(sections.value("processing").toObject().value("fftChannel"));
    if (!channel || *channel < 0 || *channel > 2) return;
    QJsonObject fft = sections.value("fft").toObject();
    // One source key is enough to leave the section as it is. Other keys do not count and are kept
    // beside the ones added below.
    if (fft.contains("ch1") || fft.contains("ch2") || fft.contains("math")) return;
    // Channel 2 gives ch1 false, ch2 true and math false; channel 0 sets all three to false, so
    // the FFT is saved as off rather than left unsaid.
    fft["ch1"] = *channel == 1;
    fft["ch2"] = *channel == 2;
    fft["math"] = false;
    sections["fft"] = fft;
}

}  // namespace

QByteArray SetupFileBytes(const QJsonObject& sections) {
    // Works on a copy and stamps it last, so a section that happened to be called "format" or
    // "version" would be replaced by the stamp.
    QJsonObject file = sections;
    file[kFormatKey] = kFormatName;
    file[kVersionKey] = kSetupVersion;
    return QJsonDocument(file).toJson(QJsonDocument::Indented);
}

// The checks run from the outside in: JSON, then format name, then version, and the first to fail
// gives the refusal with empty sections. On success the refusal stays empty, which is how a caller
// tells the two apart.
ParsedSetup ParseSetupFile(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        return {{}, QCoreApplication::translate("qvscope::SetupFile", "it is not JSON (%1 at byte %2)").arg(error.errorString()).arg(error.offset)};
    }
    if (!document.isObject() || document.object().value(kFormatKey).toString() != kFormatName) {
        return {{}, QCoreApplication::translate("qvscope::SetupFile", "it is not a qvscope setup")};
    }
    const QJsonObject file = document.object();
    const std::optional<int> version = IntegerOf(file.value(kVersionKey));
    // With kSetupVersion at 1, a version of 0, 1.5 or "1" is refused here, and 2 by the next
    // check.
    if (!version || *version < 1) return {{}, QCoreApplication::translate("qvscope::SetupFile", "it has no setup version")};
    if (*version > kSetupVersion) {
        return {{}, QCoreApplication::translate("qvscope::SetupFile", "it was saved by a newer qvscope (setup version %1; this one reads up to %2)")
                        .arg(*version)
                        .arg(kSetupVersion)};
    }
    ParsedSetup parsed;
    for (auto member = file.begin(); member != file.end(); ++member) {
        // Drops the format and version stamps too, as neither is an object.
        if (member.value().isObject()) parsed.sections[member.key()] = member.value();
    }
    // Needs the filtered sections: an "fft" member that was no object is gone by now and counts as
    // absent.
    MoveEarlierFftChannel(parsed.sections);
    return parsed;
}

QJsonObject ScopeSection(const qv::client::ScopeSettings& settings) {
    QJsonObject section;
    for (const auto& [key, code] : SetupCodes(settings)) section[QString::fromStdString(key)] = code;
    return section;
}

SavedCodes SavedCodesOf(const QJsonObject& section) {
    SavedCodes codes;
    for (auto member = section.begin(); member != section.end(); ++member) {
        if (const std::optional<int> code = IntegerOf(member.value())) codes.emplace_back(member.key().toStdString(), *code);
    }
    return codes;
}

QJsonObject ProcessingSection(const ProcessingOptions& options) {
    return QJsonObject{{"interpolation", NameOf(kMethods, options.method)},
                       {"softwareTrigger", options.softwareTrigger},
                       {"math", NameOf(kMaths, options.math)}};
}

ProcessingOptions ProcessingOf(const QJsonObject& section, ProcessingOptions current) {
    // A name the table does not give a value for falls back to the current one, as does the
    // operation below.
    current.method = ValueOf(kMethods, section.value("interpolation").toString()).value_or(current.method);
    if (section.value("softwareTrigger").isBool()) current.softwareTrigger = section.value("softwareTrigger").toBool();
    current.math = ValueOf(kMaths, section.value("math").toString()).value_or(current.math);
    return current;
}

QJsonObject GeneratorSection(const GeneratorFields& fields) {
    return QJsonObject{{"wave", fields.wave},
                       {"frequency_Hz", fields.frequency},
                       {"amplitude_Vpp", fields.amplitude},
                       {"offset_V", fields.offset},
                       {"duty_percent", fields.duty}};
}

GeneratorFields GeneratorOf(const QJsonObject& section, GeneratorFields current) {
    const std::optional<int> wave = IntegerOf(section.value("wave"));
    // The wave is an index, so -1 or 1.5 leaves the current one.
    if (wave && *wave >= 0) current.wave = *wave;
    current.frequency = NumberOr(section.value("frequency_Hz"), current.frequency);
    current.amplitude = NumberOr(section.value("amplitude_Vpp"), current.amplitude);
    current.offset = NumberOr(section.value("offset_V"), current.offset);
    current.duty = NumberOr(section.value("duty_percent"), current.duty);
    return current;
}

QJsonObject LayoutSection(const QByteArray& state) {
    // The state is binary and a JSON string is text, hence base64, whose plain ASCII passes
    // through Latin-1 unchanged.
    return QJsonObject{{"docks", QString::fromLatin1(state.toBase64())}};
}

std::optional<QByteArray> LayoutOf(const QJsonObject& section) {
    if (!section.value("docks").isString()) return std::nullopt;
    // By default Qt skips characters that are not base64 and decodes the rest; aborting instead
    // yields nullopt for a damaged string rather than altered dock bytes.
    const QByteArray::FromBase64Result state =
        QByteArray::fromBase64Encoding(section.value("docks").toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!state) return std::nullopt;
    return *state;
}

}  // namespace qvscope
