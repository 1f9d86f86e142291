// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The instrument driver's road: overlapped file I/O in 64-byte pieces.
#include "usb_win_devices.h"
#include "usb_win_status.h"

namespace qv::platform {
namespace {

// One piece from start to end. However it ends, its I/O is over when this
// returns (the piece's event goes with `piece`).
UsbTransferResult MovePiece(WinOverlappedPiece& piece, unsigned timeoutMs) {
    Win32Error error = 0;
    if (!piece.Start(error) && error != win32_error::kIoPending) {
        return {WinTransferStatus(error), 0};
    }
    const WinWaitEnd waited = piece.Wait(timeoutMs);
    std::uint32_t bytes = 0;
    if (waited != WinWaitEnd::Signalled) {
        // What the piece did after its limit does not count; it only must
        // not outlive the call.
        piece.Cancel();
        piece.Result(bytes, error);
        return {waited == WinWaitEnd::TimedOut ? Status::Timeout : Status::TransferFailed, 0};
    }
    if (!piece.Result(bytes, error)) {
        return {WinTransferStatus(error), 0};
    }
    return {Status::Ok, bytes};
}

class WinFileDevice final : public UsbDevice {
public:
    WinFileDevice(WindowsUsbCalls& calls, WinFileHandle file) : calls_(calls), file_(file) {}
    ~WinFileDevice() override { calls_.Close(file_); }

    UsbTransferResult BulkWrite(const std::uint8_t* data, std::size_t length, unsigned timeoutMs) override {
        // WriteFile only reads the buffer; the piece takes one pointer type for both directions.
        return InPieces(WinPieceDirection::Write, const_cast<std::uint8_t*>(data), length, timeoutMs);
    }

    UsbTransferResult BulkRead(std::uint8_t* data, std::size_t length, unsigned timeoutMs) override {
        return InPieces(WinPieceDirection::Read, data, length, timeoutMs);
    }

    UsbTransferResult Control(const UsbControlSetup&, std::uint8_t*, std::uint16_t, unsigned) override {
        return {Status::TransferFailed, 0};
    }

    std::string StringDescriptor(std::uint8_t) override { return {}; }

private:
    // The first failing piece ends the transfer. A short piece does not: the
    // next one still starts at its own multiple of the piece size.
    UsbTransferResult InPieces(WinPieceDirection direction, std::uint8_t* data, std::size_t length,
                               unsigned timeoutMs) {
        std::size_t moved = 0;
        for (std::size_t offset = 0; offset < length; offset += kWinFilePieceSize) {
            const auto size = static_cast<std::uint32_t>(
                length - offset < kWinFilePieceSize ? length - offset : kWinFilePieceSize);
            Win32Error error = 0;
            const std::unique_ptr<WinOverlappedPiece> piece =
                calls_.NewPiece(file_, direction, data + offset, size, error);
            if (!piece) {
                return {Status::TransferFailed, 0};
            }
            const UsbTransferResult r = MovePiece(*piece, timeoutMs);
            if (!r.ok()) {
                return r;
            }
            moved += r.bytes;
        }
        return {Status::Ok, moved};
    }

    WindowsUsbCalls& calls_;
    WinFileHandle file_;
};

}  // namespace

std::unique_ptr<UsbDevice> MakeWinFileDevice(WindowsUsbCalls& calls, WinFileHandle file) {
    return std::make_unique<WinFileDevice>(calls, file);
}

}  // namespace qv::platform
