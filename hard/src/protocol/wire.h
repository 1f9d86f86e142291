// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The instrument's wire vocabulary: the request/reply packet convention shared
// by every command, and the command codes of each group.
//
// Request: byte 0 start byte (0x00; the TCP link writes 0x55 there), byte 1 the
// number of bytes sent, byte 2 group, byte 3 direction, byte 4 command code,
// parameters from byte 5, little-endian. It is built in a zeroed 64-byte buffer.
// Reply: read into a zeroed 64-byte buffer; byte 3 echoes the command code,
// data begin at byte 4. Bytes 0 to 2 of a reply are never interpreted.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv::hard::wire {

inline constexpr std::size_t kPacketSize = 64;
// A USB transfer moves at most this much per bulk call; a frame is read chunk by chunk.
inline constexpr std::uint32_t kUsbChunkSize = 64;
inline constexpr std::uint8_t kStandardLength = 10;  // bytes sent by most requests

// Request header offsets.
inline constexpr std::size_t kStartOffset = 0;
inline constexpr std::size_t kLengthOffset = 1;
inline constexpr std::size_t kGroupOffset = 2;
inline constexpr std::size_t kDirectionOffset = 3;
inline constexpr std::size_t kCodeOffset = 4;
inline constexpr std::size_t kParamOffset = 5;
// Reply offsets.
inline constexpr std::size_t kReplyCodeOffset = 3;
inline constexpr std::size_t kReplyDataOffset = 4;

// Groups (request byte 2).
inline constexpr std::uint8_t kGroupScope = 0;   // scope settings and acquisition
inline constexpr std::uint8_t kGroupDmm = 1;     // multimeter
inline constexpr std::uint8_t kGroupDds = 2;     // signal generator
inline constexpr std::uint8_t kGroupSystem = 3;  // identity, versions, modes, calibration, FPGA update

// Directions (request byte 3).
inline constexpr std::uint8_t kDirectionSet = 0;    // no reply is read
inline constexpr std::uint8_t kDirectionQuery = 1;  // one reply is read

// Start byte the TCP link puts into byte 0 of every request it sends.
inline constexpr std::uint8_t kTcpStartByte = 0x55;

// System group (3) command codes. Where a code means different things in the
// two directions, both names are given.
namespace sys {
inline constexpr std::uint8_t kWorkType = 0;
inline constexpr std::uint8_t kIdentity = 1;  // query: unique id / name; set: device name
inline constexpr std::uint8_t kFpgaPrepareFirst = 2;
inline constexpr std::uint8_t kFpgaPrepareSecond = 3;
inline constexpr std::uint8_t kFpgaData = 4;
inline constexpr std::uint8_t kKeyTest = 5;
inline constexpr std::uint8_t kKeyStates = 6;    // query
inline constexpr std::uint8_t kCaliWrite0 = 6;   // set
inline constexpr std::uint8_t kCapability = 7;   // query
inline constexpr std::uint8_t kCaliWrite1 = 7;   // set
inline constexpr std::uint8_t kCaliWrite2 = 8;   // set
inline constexpr std::uint8_t kSerialNumber = 9;
inline constexpr std::uint8_t kArmVersion = 10;    // query
inline constexpr std::uint8_t kFactorySetup = 10;  // set
inline constexpr std::uint8_t kZeroCali = 11;
inline constexpr std::uint8_t kFpgaVersion = 12;  // query
inline constexpr std::uint8_t kBanner = 12;       // set
inline constexpr std::uint8_t kCaliRead1 = 13;    // query
inline constexpr std::uint8_t kDdsOption = 13;    // set
inline constexpr std::uint8_t kCaliRead2 = 14;    // query
inline constexpr std::uint8_t kCaliWrite3 = 14;   // set
// Capability byte (reply byte 4 of kCapability).
inline constexpr std::uint8_t kCapabilityDds = 0x01;         // has a signal generator
inline constexpr std::uint8_t kCapabilityAutomotive = 0x02;  // automotive variant
}  // namespace sys

// Multimeter group (1): the query code; a set request carries the function number as its code.
namespace dmm {
inline constexpr std::uint8_t kReading = 0;
inline constexpr std::uint8_t kRequestLength = 5;  // both multimeter requests are 5 bytes
}  // namespace dmm

// Signal generator group (2): the same code queries and sets.
namespace dds {
inline constexpr std::uint8_t kWaveType = 0;
inline constexpr std::uint8_t kFrequency = 1;
inline constexpr std::uint8_t kAmplitude = 2;
inline constexpr std::uint8_t kOffset = 3;
inline constexpr std::uint8_t kSquareDuty = 4;
inline constexpr std::uint8_t kRampDuty = 5;
inline constexpr std::uint8_t kTrapDuty = 6;
inline constexpr std::uint8_t kArbDownload = 7;  // set only
inline constexpr std::uint8_t kOnOff = 8;
}  // namespace dds

// Scope group (0): setting numbers and acquisition. A query reply echoes the
// setting number in byte 3 and carries the value from byte 4, little-endian,
// in the setting's width (bytes).
namespace scope {
// Channel settings are numbered channel * kChannelStride + one of these (width 1).
inline constexpr std::uint8_t kChannelStride = 6;
inline constexpr std::uint8_t kChOnOff = 0;
inline constexpr std::uint8_t kChCouple = 1;
inline constexpr std::uint8_t kChProbe = 2;
inline constexpr std::uint8_t kChBWLimit = 3;
inline constexpr std::uint8_t kChVolt = 4;
inline constexpr std::uint8_t kChPos = 5;
inline constexpr std::uint8_t kRunStop = 12;        // width 2
inline constexpr std::uint8_t kYtFormat = 13;       // width 2
inline constexpr std::uint8_t kTimeDiv = 14;        // width 2
inline constexpr std::uint8_t kTriggerHPos = 15;    // width 3: 3 x |hundredths|, sign in bit 16
inline constexpr std::uint8_t kTriggerSource = 16;  // width 2
inline constexpr std::uint8_t kTriggerSlope = 17;   // width 2
inline constexpr std::uint8_t kTriggerSweep = 18;   // width 2
inline constexpr std::uint8_t kAutoSet = 19;        // action, width 1
inline constexpr std::uint8_t kTriggerLevel = 20;   // width 1
inline constexpr std::uint8_t kAllSettings = 21;
inline constexpr std::uint8_t kFrame = 22;
inline constexpr std::uint8_t kZeroCali = 23;  // action, width 1

// Frame request: byte 0 the 1-based USB chunk number, bytes 5..6 A and 7..8 B
// (little-endian), byte 9 this tail byte.
inline constexpr std::uint8_t kFrameRequestTail = 0x14;
// Bytes 0..11 of a first frame chunk while the instrument has no frame yet.
inline constexpr std::uint8_t kNotReadyPattern[12] = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00,
                                                      0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF};
}  // namespace scope

}  // namespace qv::hard::wire
