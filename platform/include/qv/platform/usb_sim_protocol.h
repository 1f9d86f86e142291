// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The framing protocol of the simulator's virtual USB bus: a stream socket
// (Unix-domain, or TCP; usb_sim_endpoint.h) that qvsim serves and the
// simulator backend of the USB seam talks to. Shared by both ends so that neither can drift from the other.
//
// Every message is a frame: a 32-bit little-endian payload length, then the
// payload. A request payload starts with the operation byte, a reply payload
// with the status byte. Requests on one connection are answered in order, one
// reply each. Handles are per connection: closing the connection closes them.
// A client need not wait for a reply before its next request: the backend
// sends a Close and reads its reply only with the next request's, so closing
// a device costs no round trip, as on a real bus.
//
//   op           request fields                                  reply fields (after status)
//   List         u8 class                                        u16 count, count x (str path, str description)
//   Open         str path                                        u32 handle
//   Close        u32 handle                                      -
//   BulkWrite    u32 handle, u32 timeoutMs, blob data            u32 bytes written
//   BulkRead     u32 handle, u32 timeoutMs, u32 maxLength        blob data
//   Control      u32 handle, u32 timeoutMs, u8 requestType,      blob data (the IN data stage)
//                u8 request, u16 value, u16 index, u16 length,
//                blob data (the OUT data stage, empty for IN)
//   String       u32 handle, u8 index                            str text
//   Unplug       u32 device number                               -
//   Plug         u32 device number                               str new path
//
// str is a u16 length and that many bytes; blob a u32 length and that many bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qv::platform::usbsim {

// Environment variable naming the bus (a socket path or tcp:HOST:PORT); when
// set, the libraries use the simulator bus instead of libusb.
inline constexpr const char* kSocketEnvVar = "QV_USB_SIM";

// Largest payload either side accepts; anything bigger is a broken peer.
inline constexpr std::uint32_t kMaxPayload = 1u << 20;

enum class Op : std::uint8_t {
    List = 1,
    Open = 2,
    Close = 3,
    BulkWrite = 4,
    BulkRead = 5,
    Control = 6,
    String = 7,
    Unplug = 8,
    Plug = 9,
};

enum class Status : std::uint8_t {
    Ok = 0,
    Timeout = 1,
    Stall = 2,
    Disconnected = 3,
    Failed = 4,
};

// Device interface classes on the wire (UsbInterfaceClass of usb_bus.h).
enum class WireClass : std::uint8_t {
    Instrument = 0,
    Dfu = 1,
};

// Builds a payload field by field (little-endian).
class Writer {
public:
    Writer& U8(std::uint8_t v) {
        bytes_.push_back(v);
        return *this;
    }
    Writer& U16(std::uint16_t v) {
        U8(static_cast<std::uint8_t>(v));
        return U8(static_cast<std::uint8_t>(v >> 8));
    }
    Writer& U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v));
        return U16(static_cast<std::uint16_t>(v >> 16));
    }
    Writer& Str(const std::string& s) {
        const std::size_t n = s.size() > 0xFFFF ? 0xFFFF : s.size();
        U16(static_cast<std::uint16_t>(n));
        // Byte by byte: GCC 12 at -O2 misreads a range insert from char into
        // uint8_t storage as an overflow (a false -Wstringop-overflow).
        for (std::size_t i = 0; i < n; ++i) bytes_.push_back(static_cast<std::uint8_t>(s[i]));
        return *this;
    }
    Writer& Blob(const std::uint8_t* data, std::size_t n) {
        U32(static_cast<std::uint32_t>(n));
        if (n != 0) bytes_.insert(bytes_.end(), data, data + n);
        return *this;
    }
    // The payload wrapped in its frame header.
    std::vector<std::uint8_t> Frame() const {
        std::vector<std::uint8_t> out;
        out.reserve(bytes_.size() + 4);
        const auto n = static_cast<std::uint32_t>(bytes_.size());
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
        out.insert(out.end(), bytes_.begin(), bytes_.end());
        return out;
    }
    const std::vector<std::uint8_t>& Payload() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// Reads a payload field by field. Every read past the end fails and leaves the
// reader failed, so a caller may read all fields and check `ok()` once.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    explicit Reader(const std::vector<std::uint8_t>& v) : Reader(v.data(), v.size()) {}

    bool ok() const { return ok_; }
    bool AtEnd() const { return pos_ == size_; }

    std::uint8_t U8() {
        if (!Need(1)) return 0;
        return data_[pos_++];
    }
    std::uint16_t U16() {
        const std::uint16_t lo = U8();
        return static_cast<std::uint16_t>(lo | (U8() << 8));
    }
    std::uint32_t U32() {
        const std::uint32_t lo = U16();
        return lo | (static_cast<std::uint32_t>(U16()) << 16);
    }
    std::string Str() {
        const std::size_t n = U16();
        if (!Need(n)) return {};
        std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return s;
    }
    std::vector<std::uint8_t> Blob() {
        const std::size_t n = U32();
        if (!Need(n)) return {};
        std::vector<std::uint8_t> v(data_ + pos_, data_ + pos_ + n);
        pos_ += n;
        return v;
    }

private:
    bool Need(std::size_t n) {
        if (!ok_ || size_ - pos_ < n) {
            ok_ = false;
            return false;
        }
        return true;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace qv::platform::usbsim
