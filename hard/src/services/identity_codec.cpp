// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "services/identity_codec.h"

#include <cstdio>
#include <cstring>

namespace qv::hard::identity {

namespace {

// Length of the NUL-terminated text at `from`, never looking past `limit` bytes.
std::size_t BoundedLength(const std::uint8_t* from, std::size_t limit) {
    // The limit is tested before the byte, so text that fills it needs no NUL and nothing beyond
    // it is read.
    std::size_t n = 0;
    while (n < limit && from[n] != 0) ++n;
    return n;
}

std::size_t BoundedLength(const char* from, std::size_t limit) {
    return BoundedLength(reinterpret_cast<const std::uint8_t*>(from), limit);
}

}  // namespace

Request EncodeQuery(std::uint8_t code) {
    return MakeRequest(wire::kGroupSystem, wire::kDirectionQuery, code);
}

Request EncodeWorkTypeSet(std::int16_t type) {
    Request r = MakeRequest(wire::kGroupSystem, wire::kDirectionSet, wire::sys::kWorkType);
    r.bytes[wire::kParamOffset] = static_cast<std::uint8_t>(type);
    return r;
}

Request EncodeNameWrite(const char* name) {
    // The name is placed whole (up to 20 characters) but the command is a
    // 10-byte request, so only its first five characters reach the instrument.
    Request r = MakeRequest(wire::kGroupSystem, wire::kDirectionSet, wire::sys::kIdentity);
    std::memcpy(&r.bytes[wire::kParamOffset], name, BoundedLength(name, kNameWriteMaxChars));
    return r;
}

Request EncodeSerialQuery() {
    // The length byte announces the 37-byte serial layout; only 10 bytes go out.
    Request r = MakeRequest(wire::kGroupSystem, wire::kDirectionQuery, wire::sys::kSerialNumber,
                            static_cast<std::uint8_t>(kSerialRequestLength));
    r.length = wire::kStandardLength;
    return r;
}

Request EncodeSerialWrite(const char* text) {
    Request r = MakeRequest(wire::kGroupSystem, wire::kDirectionSet, wire::sys::kSerialNumber,
                            static_cast<std::uint8_t>(kSerialRequestLength));
    std::memcpy(&r.bytes[wire::kParamOffset], text, BoundedLength(text, kSerialMaxChars));
    return r;
}

Request EncodeKeyTest(bool on) {
    Request r = MakeRequest(wire::kGroupSystem, wire::kDirectionSet, wire::sys::kKeyTest);
    r.bytes[wire::kParamOffset] = on ? 1 : 0;
    return r;
}

Request EncodeFactorySetup() {
    return MakeRequest(wire::kGroupSystem, wire::kDirectionSet, wire::sys::kFactorySetup);
}

BannerRequest EncodeBanner(std::int16_t line, const char* text) {
    BannerRequest out;
    std::size_t taken = 0;
    while (taken < kBannerMaxTaken && text[taken] != '\0' && text[taken] != '\n') ++taken;
    out.taken = taken;

    Request& r = out.request;
    r = MakeRequest(wire::kGroupSystem, wire::kDirectionSet, wire::sys::kBanner,
                    static_cast<std::uint8_t>(kBannerRequestLength));
    r.bytes[wire::kParamOffset] = static_cast<std::uint8_t>(6 - line);
    // Only a wholly empty text gives 0; one that starts with a newline has a taken count of 0 but
    // still gives 1.
    r.bytes[wire::kParamOffset + 1] = text[0] != '\0' ? 1 : 0;
    // Characters 24 to 26 of a long line fall beyond the 30-byte request.
    const std::size_t room = kBannerRequestLength - kBannerTextOffset;
    // At most 30 - 7 = 23 characters enter the request, while taken still reports up to 26.
    std::memcpy(&r.bytes[kBannerTextOffset], text, taken < room ? taken : room);
    return out;
}

// A guard of 0x15 with operation 3 makes the low byte 0x57, and 0x57 >> 2 is 0x15 again. The
// guard's top two bits and the bits of mode above 7 do not count.
bool KeyTestGuardMatches(std::uint32_t mode, std::uint8_t guard) {
    return ((mode >> 2) & 0x3F) == (guard & 0x3F);
}

int KeyPosition(std::uint8_t v) {
    if (v < 1 || v > 19) return -1;
    // Keys 1 to 4 map to 3, 2, 1, 0 and keys 5 to 8 to 7, 6, 5, 4; key 19 gives 16 + 3 - 2 = 17.
    // Results stay within 0 to 19, inside the 64 entries DecodeKeyStates marks.
    const int k = v - 1;
    return 4 * (k / 4) + 3 - (k % 4);
}

void FormatStmId(const Reply& reply, char* text) {
    static const char kHex[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < kStmIdBytes; ++i) {
        const std::uint8_t b = reply.bytes[wire::kReplyDataOffset + i];
        text[2 * i] = kHex[b >> 4];
        text[2 * i + 1] = kHex[b & 0x0F];
    }
    text[2 * kStmIdBytes] = '\0';
}

void DecodeKeyStates(const Reply& reply, std::uint8_t* keys) {
    std::memset(keys, 0, kKeyCount);
    for (std::size_t i = wire::kReplyDataOffset; i < wire::kPacketSize; ++i) {
        const std::uint8_t v = reply.bytes[i];
        // A zero ends the list, also after a short reply, since QueryCommand zeroes the buffer
        // first. Unknown key numbers are skipped and do not end it.
        if (v == 0) break;
        const int k = KeyPosition(v);
        if (k >= 0) keys[k] = 1;
    }
}

std::int32_t DecodeArmVersion(const Reply& reply, char* text) {
    const std::uint8_t* from = &reply.bytes[wire::kReplyDataOffset];
    // Measuring the rest of the packet and not just 32 bytes tells a text of exactly 32
    // characters, which is copied, from a longer one, which gives 0 and leaves text untouched.
    std::size_t n = BoundedLength(from, wire::kPacketSize - wire::kReplyDataOffset);
    if (n > kArmVersionMaxChars) n = 0;
    std::memcpy(text, from, n);
    return static_cast<std::int32_t>(n);
}

void DecodeSerial(const Reply& reply, char* text) {
    const std::uint8_t* from = &reply.bytes[wire::kReplyDataOffset];
    const std::size_t n = BoundedLength(from, kSerialMaxChars);
    std::memcpy(text, from, n);
    text[n] = '\0';
}

std::size_t DecodeDeviceName(const Reply& reply, char* text) {
    const std::uint8_t* from = &reply.bytes[kNameReplyOffset];
    // A 59-character name runs to the last byte of the reply, so the returned count is what marks
    // its end.
    const std::size_t n = BoundedLength(from, kNameQueryMaxChars);
    std::memcpy(text, from, n);
    return n;
}

}  // namespace qv::hard::identity
