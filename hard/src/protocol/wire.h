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

// Scope group (0): setting numbers and acquisition.
namespace scope {
inline constexpr std::uint8_t kSettingAll = 0x15;  // read or write the whole 21-byte settings block
}  // namespace scope

}  // namespace qv::hard::wire
