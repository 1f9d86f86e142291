// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The instrument's side of the command protocol: the packet layout, groups,
// command codes and setting numbers as the instrument reads them.
//
// Written independently of the library's protocol header on purpose: the
// simulator decodes what arrives with its own reading of the command tables,
// so a mistake in the library's encoders shows up as a failing test instead
// of being shared by both ends.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qv::sim::wire {

// Request layout.
inline constexpr std::size_t kStart = 0;      // 0x00 on USB (chunk number for frames), 0x55 on TCP
inline constexpr std::size_t kLength = 1;     // bytes of this request
inline constexpr std::size_t kGroup = 2;
inline constexpr std::size_t kDirection = 3;  // 1 query, 0 set
inline constexpr std::size_t kCode = 4;
inline constexpr std::size_t kParams = 5;
inline constexpr std::size_t kHeaderSize = 5;

inline constexpr std::uint8_t kTcpStart = 0x55;
inline constexpr std::uint8_t kQuery = 1;
inline constexpr std::uint8_t kSet = 0;

// Every answer of a query is one 64-byte packet; the data start at byte 4
// (byte 5 for the generator group and for the identity name).
inline constexpr std::size_t kReplySize = 64;
inline constexpr std::size_t kReplyEcho = 3;
inline constexpr std::size_t kReplyData = 4;
inline constexpr std::size_t kUsbChunk = 64;

enum Group : std::uint8_t {
    kScopeGroup = 0,
    kMultimeterGroup = 1,
    kGeneratorGroup = 2,
    kSystemGroup = 3,
};

// Group 3: the same code means different things as query and as set.
namespace system {
inline constexpr std::uint8_t kWorkType = 0;
inline constexpr std::uint8_t kIdentity = 1;        // query: id (and name); set: name
inline constexpr std::uint8_t kFpgaPrepare1 = 2;
inline constexpr std::uint8_t kFpgaPrepare2 = 3;
inline constexpr std::uint8_t kFpgaData = 4;
inline constexpr std::uint8_t kKeyTest = 5;         // set: key test on/off
inline constexpr std::uint8_t kKeys = 6;            // query: pressed keys
inline constexpr std::uint8_t kCalTable0 = 6;       // set: calibration type 0
inline constexpr std::uint8_t kCapability = 7;      // query
inline constexpr std::uint8_t kCal1 = 7;            // set: calibration type 1
inline constexpr std::uint8_t kCal2 = 8;            // set: calibration type 2
inline constexpr std::uint8_t kSerial = 9;
inline constexpr std::uint8_t kArmVersion = 10;     // query
inline constexpr std::uint8_t kFactorySetup = 10;   // set
inline constexpr std::uint8_t kZeroCal = 11;
inline constexpr std::uint8_t kFpgaVersion = 12;    // query
inline constexpr std::uint8_t kBanner = 12;         // set
inline constexpr std::uint8_t kReadCal1 = 13;       // query
inline constexpr std::uint8_t kGeneratorOption = 13;// set
inline constexpr std::uint8_t kReadCal2 = 14;       // query
inline constexpr std::uint8_t kCal3 = 14;           // set

inline constexpr std::size_t kSerialRequestSize = 37;
inline constexpr std::size_t kSerialMax = 32;
inline constexpr std::size_t kCalTable0RequestSize = 21;
inline constexpr std::size_t kBannerRequestSize = 30;
inline constexpr std::size_t kFpgaPacketSize = 54;
inline constexpr std::size_t kFpgaPayload = 48;
inline constexpr std::size_t kFpgaLastFlag = 53;
inline constexpr std::size_t kZeroCalPacket = 40;
inline constexpr std::size_t kZeroCalHeader = 6;
inline constexpr std::uint8_t kAutomotiveBit = 0x02;
inline constexpr std::uint8_t kGeneratorBit = 0x01;
}  // namespace system

namespace generator {
inline constexpr std::uint8_t kWaveType = 0;
inline constexpr std::uint8_t kFrequency = 1;
inline constexpr std::uint8_t kAmplitude = 2;
inline constexpr std::uint8_t kOffset = 3;
inline constexpr std::uint8_t kSquareDuty = 4;
inline constexpr std::uint8_t kRampDuty = 5;
inline constexpr std::uint8_t kTrapDuty = 6;
inline constexpr std::uint8_t kArbitrary = 7;
inline constexpr std::uint8_t kOnOff = 8;

inline constexpr std::size_t kArbPoints = 512;
// TCP form: one request of 1030 bytes, length byte 0.
inline constexpr std::size_t kArbTcpSize = 1030;
// USB form: 18 packets, each one 64-byte chunk (the last 44), numbered 1..18
// in byte 0, 29 samples each (the last 19).
inline constexpr std::size_t kArbUsbPackets = 18;
inline constexpr std::size_t kArbSamplesPerPacket = 29;
inline constexpr std::size_t kArbLastPacketSize = 44;
inline constexpr std::size_t kArbNumber = 5;
inline constexpr std::size_t kArbSamples = 6;
}  // namespace generator

// Group 0: setting numbers. Channel settings are channel * 6 + k.
namespace scope {
inline constexpr std::uint8_t kChOnOff = 0;
inline constexpr std::uint8_t kChCouple = 1;
inline constexpr std::uint8_t kChProbe = 2;
inline constexpr std::uint8_t kChBwLimit = 3;
inline constexpr std::uint8_t kChVolt = 4;
inline constexpr std::uint8_t kChPos = 5;
inline constexpr std::uint8_t kChannelStride = 6;
inline constexpr std::uint8_t kRunStop = 12;
inline constexpr std::uint8_t kYtFormat = 13;
inline constexpr std::uint8_t kTimeDiv = 14;
inline constexpr std::uint8_t kTriggerHPos = 15;
inline constexpr std::uint8_t kTriggerSource = 16;
inline constexpr std::uint8_t kTriggerSlope = 17;
inline constexpr std::uint8_t kTriggerSweep = 18;
inline constexpr std::uint8_t kAutoset = 19;
inline constexpr std::uint8_t kTriggerLevel = 20;
inline constexpr std::uint8_t kAllSettings = 21;
inline constexpr std::uint8_t kFrame = 22;
inline constexpr std::uint8_t kZeroCalibrate = 23;

// The 21-byte settings block: offsets of the settings that do not sit at
// their own setting number (the horizontal position takes two bytes).
inline constexpr std::size_t kBlockSize = 21;
inline constexpr std::size_t kBlockHPosLo = 15;
inline constexpr std::size_t kBlockHPosHi = 16;
inline constexpr std::size_t kBlockTriggerSource = 17;
inline constexpr std::size_t kBlockTriggerSlope = 18;
inline constexpr std::size_t kBlockTriggerSweep = 19;
inline constexpr std::size_t kBlockTriggerLevel = 20;
inline constexpr std::size_t kBlockWriteBytes = 5;  // a block write carries bytes 0..4 only

// Frame request: bytes 5..6 A, 7..8 B, byte 9 0x14.
inline constexpr std::size_t kFrameA = 5;
inline constexpr std::size_t kFrameB = 7;
inline constexpr std::size_t kPointsPerChannel = 1200;
// Sample memory behind a TCP frame: bytes for one and for two channels.
inline constexpr std::size_t kTcpMemoryOne = 3072;
inline constexpr std::size_t kTcpMemoryTwo = 6144;

// First USB chunk that says "no frame yet".
inline constexpr std::array<std::uint8_t, 12> kNotReady = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00,
                                                           0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF};
}  // namespace scope

namespace multimeter {
inline constexpr std::size_t kRequestSize = 5;
// Reading reply layout.
inline constexpr std::size_t kFunction = 3;
inline constexpr std::size_t kSign = 5;
inline constexpr std::size_t kExponent = 6;
inline constexpr std::size_t kDigits = 7;
inline constexpr std::size_t kPrefix = 11;
}  // namespace multimeter

}  // namespace qv::sim::wire
