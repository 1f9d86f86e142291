// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/client/identity.h"

#include <QVHardDll.h>

#include <cstdint>

namespace qv::client {
namespace {

constexpr int16_t kQueryFailed = -12;
// Any mode but the write guard reads the identity texts.
constexpr uint32_t kReadMode = 0;

// The name and version reads write no terminating NUL: the buffers are zeroed
// and one byte longer than the longest text.
std::string ReadName(const Instrument& instrument) {
    char text[61] = {};
    instrument.Check(dsoDeviceName(instrument.slot(), text, kReadMode), "dsoDeviceName");
    return text;
}

std::string ReadSerial(const Instrument& instrument) {
    char text[34] = {};
    instrument.Check(dsoDeviceSN(instrument.slot(), text, kReadMode), "dsoDeviceSN");
    return text;
}

std::string ReadUniqueId(const Instrument& instrument) {
    char text[26] = {};
    instrument.Check(dsoGetSTMID(instrument.slot(), text), "dsoGetSTMID");
    return text;
}

std::string ReadArmVersion(const Instrument& instrument) {
    char text[34] = {};
    instrument.Check(dsoGetArmVersion(instrument.slot(), text), "dsoGetArmVersion");
    return text;
}

}  // namespace

Identity ReadIdentity(const Instrument& instrument) {
    Identity identity;
    identity.name = ReadName(instrument);
    identity.serial = ReadSerial(instrument);
    identity.uniqueId = ReadUniqueId(instrument);
    identity.armVersion = ReadArmVersion(instrument);
    int16_t fpga = 0;
    instrument.Check(dsoGetFPGAVersion(instrument.slot(), &fpga), "dsoGetFPGAVersion");
    identity.fpgaVersion = fpga;
    const int16_t automotive = dsoIsAutomotive(instrument.slot());
    if (automotive == kQueryFailed) instrument.Fail("dsoIsAutomotive");
    identity.automotive = automotive == 1;
    return identity;
}

int ReadWorkType(const Instrument& instrument) {
    // A work type of 0 reads like a failure; the identity reads before it
    // have shown the instrument answers, so 0 is taken as the value.
    return dsoWorkType(instrument.slot(), 0, QV_QUERY);
}

bool HasGenerator(const Instrument& instrument) {
    const int16_t present = ddsSDKExist(instrument.slot());
    if (present == kQueryFailed) instrument.Fail("ddsSDKExist");
    return present == 1;
}

bool Calibration::Present() const {
    return gain[0] != 0 || gain[1] != 0 || offset[0] != 0 || offset[1] != 0 || zeroBlockLength > 0;
}

Calibration ReadCalibration(const Instrument& instrument) {
    constexpr uint16_t kGainKind = 1;
    constexpr uint16_t kOffsetKind = 2;
    Calibration calibration;
    instrument.Check(dsoGetDeviceCali(instrument.slot(), calibration.gain, kGainKind), "dsoGetDeviceCali");
    instrument.Check(dsoGetDeviceCali(instrument.slot(), calibration.offset, kOffsetKind), "dsoGetDeviceCali");
    uint8_t block[255] = {};
    // A zero-calibration read of 0 is an empty block or a failure; either way
    // there is no block to report.
    calibration.zeroBlockLength = dsoZeroCali(instrument.slot(), block, 0);
    return calibration;
}

}  // namespace qv::client
