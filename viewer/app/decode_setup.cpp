// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "decode_setup.h"

#include <QJsonArray>

namespace qvscope {
namespace {

using qv::decode::DecodeConfig;

// Converts decode options to a JSON section and back, forgivingly on the way in. Reading starts
// from a copy of the current options, and the Read helpers overwrite a value only when the key
// holds the right type within its range. A missing or unusable entry therefore keeps its current
// value and does not stop the rest from loading. Channels are numbered from 1 in the JSON and from
// 0 in the options.
void ReadBool(const QJsonObject& o, const char* key, bool& value) {
    if (o.value(key).isBool()) value = o.value(key).toBool();
}

// Both limits are included; a missing key, another type or a number outside them leaves `value` as
// it was.
void ReadNumber(const QJsonObject& o, const char* key, double low, double high, double& value) {
    const QJsonValue v = o.value(key);
    if (v.isDouble() && v.toDouble() >= low && v.toDouble() <= high) value = v.toDouble();
}

void ReadInt(const QJsonObject& o, const char* key, int low, int high, int& value) {
    // Starting from the current value means a rejected entry passes the whole-number test below
    // and changes nothing. A fraction such as 8.5 fails that test and is dropped, not rounded.
    double v = value;
    ReadNumber(o, key, low, high, v);
    if (v == static_cast<int>(v)) value = static_cast<int>(v);
}

QJsonObject LevelsToJson(const qv::decode::LogicLevelRule& rule) {
    return {{"threshold_V", rule.thresholdV}, {"hysteresis_V", rule.hysteresisV}};
}

}  // namespace

QJsonObject DecodeOptionsToJson(const DecodeViewOptions& options) {
    const DecodeConfig& c = options.config;
    return {
        {"on", options.on},
        {"protocol", QString::fromUtf8(qv::decode::ProtocolName(c.protocol).data())},
        {"data_channel", c.dataChannel + 1},
        {"clock_channel", c.clockChannel + 1},
        {"levels", QJsonArray{LevelsToJson(c.levels[0]), LevelsToJson(c.levels[1])}},
        {"uart", QJsonObject{{"baud", c.uart.baudRate},
                             {"data_bits", c.uart.dataBits},
                             {"parity", QString::fromUtf8(qv::decode::ParityName(c.uart.parity).data())},
                             {"stop_bits", c.uart.stopBits}}},
        {"spi", QJsonObject{{"cpol", c.spi.clockPolarity},
                            {"cpha", c.spi.clockPhase},
                            {"msb_first", c.spi.msbFirst},
                            {"word_bits", c.spi.wordBits}}},
    };
}

DecodeViewOptions DecodeOptionsFromJson(const QJsonObject& section, const DecodeViewOptions& current) {
    DecodeViewOptions options = current;
    DecodeConfig& c = options.config;
    ReadBool(section, "on", options.on);
    // A name that ProtocolNamed does not recognise keeps the current protocol.
    if (const auto p = qv::decode::ProtocolNamed(section.value("protocol").toString().toStdString())) c.protocol = *p;
    // Shifted to count from 1 before reading, so the fallback is in the file's numbering: index 1
    // is 2 here, and a stored 3 is out of range and leaves it at 2.
    int data = c.dataChannel + 1, clock = c.clockChannel + 1;
    ReadInt(section, "data_channel", 1, 2, data);
    ReadInt(section, "clock_channel", 1, 2, clock);
    c.dataChannel = data - 1;
    c.clockChannel = clock - 1;
    const QJsonArray levels = section.value("levels").toArray();
    // A shorter array leaves the remaining channel's levels alone, and entries past the second are
    // ignored.
    for (qsizetype k = 0; k < 2 && k < levels.size(); ++k) {
        const QJsonObject level = levels[k].toObject();
        ReadNumber(level, "threshold_V", -1000.0, 1000.0, c.levels[k].thresholdV);
        ReadNumber(level, "hysteresis_V", 0.0, 1000.0, c.levels[k].hysteresisV);
    }
    // If the section is missing this is an empty object, so the reads below keep the current
    // values.
    const QJsonObject uart = section.value("uart").toObject();
    ReadInt(uart, "baud", 1, 100000000, c.uart.baudRate);
    ReadInt(uart, "data_bits", 5, 9, c.uart.dataBits);
    if (const auto p = qv::decode::ParityNamed(uart.value("parity").toString().toStdString())) c.uart.parity = *p;
    double stop = c.uart.stopBits;
    ReadNumber(uart, "stop_bits", 0.5, 2.0, stop);
    // The range check alone would let 0.75 through; only the four values the panel offers are
    // taken. Halves are exact in binary, so comparing with == is reliable.
    if (stop == 0.5 || stop == 1.0 || stop == 1.5 || stop == 2.0) c.uart.stopBits = stop;
    const QJsonObject spi = section.value("spi").toObject();
    ReadInt(spi, "cpol", 0, 1, c.spi.clockPolarity);
    ReadInt(spi, "cpha", 0, 1, c.spi.clockPhase);
    ReadBool(spi, "msb_first", c.spi.msbFirst);
    ReadInt(spi, "word_bits", 1, 32, c.spi.wordBits);
    return options;
}

}  // namespace qvscope
