// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Requests and reply decoding of the identity, version and mode commands
// (system group). Pure functions: no slot, no transport.
#pragma once

#include <cstddef>
#include <cstdint>

#include "services/request.h"

namespace qv::hard::identity {

// Sizes of the caller buffers the exports fill (documented in the public header).
inline constexpr std::size_t kStmIdTextSize = 25;        // 24 hex digits + NUL
inline constexpr std::size_t kStmIdBytes = 12;
inline constexpr std::size_t kSerialTextSize = 33;       // 32 characters + NUL
inline constexpr std::size_t kSerialMaxChars = 32;
inline constexpr std::size_t kSerialRequestLength = 37;
inline constexpr std::size_t kNameReplyOffset = 5;        // the name starts one byte late
inline constexpr std::size_t kNameQueryMaxChars = 59;    // reply bytes 5..63, no NUL
inline constexpr std::size_t kNameWriteMaxChars = 20;
inline constexpr std::size_t kArmVersionMaxChars = 32;
inline constexpr std::size_t kKeyCount = 64;
inline constexpr std::size_t kBannerRequestLength = 30;
inline constexpr std::size_t kBannerMaxTaken = 26;
inline constexpr std::size_t kBannerTextOffset = 7;

// Least reply sizes.
inline constexpr std::int32_t kWorkTypeMinReply = 1;
inline constexpr std::int32_t kStmIdMinReply = 10;
inline constexpr std::int32_t kNameMinReply = 10;
inline constexpr std::int32_t kKeysMinReply = 10;
inline constexpr std::int32_t kCapabilityMinReply = 3;
inline constexpr std::int32_t kSerialMinReply = 2;
inline constexpr std::int32_t kArmVersionMinReply = 3;
inline constexpr std::int32_t kFpgaVersionMinReply = 3;

// Key test operations, bits 0 and 1 of the mode argument.
enum class KeyTestOp : std::uint8_t { On = 0, Off = 1, Off2 = 2, ReadKeys = 3 };

Request EncodeQuery(std::uint8_t code);
Request EncodeWorkTypeSet(std::int16_t type);
Request EncodeNameWrite(const char* name);
Request EncodeSerialQuery();
Request EncodeSerialWrite(const char* text);
Request EncodeKeyTest(bool on);
Request EncodeFactorySetup();

struct BannerRequest {
    Request request;
    std::size_t taken = 0;  // characters taken from the text (0..26)
};
BannerRequest EncodeBanner(std::int16_t line, const char* text);

// True when bits 2..7 of the low byte of mode carry the key test guard.
bool KeyTestGuardMatches(std::uint32_t mode, std::uint8_t guard);
// Key position for key number v (1..19), or -1 for any other byte: groups of
// four in reverse order.
int KeyPosition(std::uint8_t v);

// Writes kStmIdTextSize bytes.
void FormatStmId(const Reply& reply, char* text);
// Clears all kKeyCount bytes of keys, then marks the keys the reply lists.
void DecodeKeyStates(const Reply& reply, std::uint8_t* keys);
// Copies the version text (at most 32 characters, no NUL; an over-long text
// counts as empty) and returns its length.
std::int32_t DecodeArmVersion(const Reply& reply, char* text);
// Copies at most 32 characters and a NUL (kSerialTextSize bytes at most).
void DecodeSerial(const Reply& reply, char* text);
// Copies at most 59 characters, without a NUL; returns the count.
std::size_t DecodeDeviceName(const Reply& reply, char* text);

}  // namespace qv::hard::identity
