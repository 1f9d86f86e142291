// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The WinUSB road: pipe transfers under the pipe's own time limit.
#include <algorithm>
#include <map>
#include <vector>

#include "usb_win_devices.h"
#include "usb_win_status.h"

namespace qv::platform {
namespace {

// The standard SET_INTERFACE request, which WinUSB must be asked for by its
// own call rather than as a raw control transfer.
constexpr std::uint8_t kSetInterfaceRequestType = 0x01;
constexpr std::uint8_t kSetInterfaceRequest = 0x0B;
constexpr std::uint8_t kDefaultPipe = 0;
// The header of a string descriptor: its length and its type.
constexpr std::size_t kStringDescriptorHeader = 2;

// WinUSB counts 0 as "no limit"; a zero wait limit here means "do not wait".
unsigned WinUsbTimeout(unsigned timeoutMs) { return timeoutMs == 0 ? 1u : timeoutMs; }

class WinUsbDevice final : public UsbDevice {
public:
    WinUsbDevice(WindowsUsbCalls& calls, WinFileHandle file, WinUsbInterface usb, const WinUsbPipes& pipes)
        : calls_(calls), file_(file), usb_(usb), pipes_(pipes) {
        if (pipes_.bulkInMaxPacket == 0) {
            pipes_.bulkInMaxPacket = kWinFilePieceSize;
        }
    }

    ~WinUsbDevice() override {
        calls_.WinUsbFree(usb_);
        calls_.Close(file_);
    }

    UsbTransferResult BulkWrite(const std::uint8_t* data, std::size_t length, unsigned timeoutMs) override {
        // WinUsb_WritePipe only reads the buffer; one pointer type serves both directions.
        return Bulk(pipes_.bulkOut, const_cast<std::uint8_t*>(data), length, timeoutMs);
    }

    UsbTransferResult BulkRead(std::uint8_t* data, std::size_t length, unsigned timeoutMs) override {
        const std::size_t packet = pipes_.bulkInMaxPacket;
        const std::size_t whole = (length + packet - 1) / packet * packet;
        if (whole == length) {
            return Bulk(pipes_.bulkIn, data, length, timeoutMs);
        }
        // A device may send a whole packet where fewer bytes were asked (the
        // last piece of a frame). WinUSB would keep the rest for the next
        // read; read into whole packets instead and keep what was asked.
        bounce_.resize(whole);
        UsbTransferResult r = Bulk(pipes_.bulkIn, bounce_.data(), whole, timeoutMs);
        if (r.ok()) {
            r.bytes = std::min(r.bytes, length);
            std::copy_n(bounce_.data(), r.bytes, data);
        }
        return r;
    }

    UsbTransferResult Control(const UsbControlSetup& setup, std::uint8_t* data, std::uint16_t length,
                              unsigned timeoutMs) override {
        Win32Error error = 0;
        if (setup.requestType == kSetInterfaceRequestType && setup.request == kSetInterfaceRequest && length == 0) {
            const bool set = calls_.WinUsbSetAlternateSetting(usb_, static_cast<std::uint8_t>(setup.value), error);
            return {set ? Status::Ok : WinTransferStatus(error), 0};
        }
        if (!LimitPipe(kDefaultPipe, timeoutMs)) {
            return {Status::TransferFailed, 0};
        }
        // A stalled control request clears itself with the next setup packet.
        std::uint32_t bytes = 0;
        if (!calls_.WinUsbControl(usb_, setup, data, length, bytes, error)) {
            return {WinTransferStatus(error), 0};
        }
        return {Status::Ok, bytes};
    }

    std::string StringDescriptor(std::uint8_t index) override {
        std::vector<std::uint8_t> raw;
        if (index == 0 || !calls_.WinUsbStringDescriptor(usb_, index, raw) || raw.size() < kStringDescriptorHeader) {
            return {};
        }
        const std::size_t end = std::min<std::size_t>(raw.size(), raw[0]);
        std::string text;
        for (std::size_t i = kStringDescriptorHeader; i + 1 < end; i += 2) {
            const unsigned unit = raw[i] | (raw[i + 1] << 8);
            text += unit > 0x7F ? '?' : static_cast<char>(unit);
        }
        return text;
    }

private:
    UsbTransferResult Bulk(std::uint8_t pipe, std::uint8_t* data, std::size_t length, unsigned timeoutMs) {
        if (pipe == 0 || length > UINT32_MAX) {
            return {Status::TransferFailed, 0};
        }
        if (!LimitPipe(pipe, timeoutMs)) {
            return {Status::TransferFailed, 0};
        }
        std::uint32_t bytes = 0;
        Win32Error error = 0;
        if (calls_.WinUsbPipeTransfer(usb_, pipe, data, static_cast<std::uint32_t>(length), bytes, error)) {
            return {Status::Ok, bytes};
        }
        const Status status = WinTransferStatus(error);
        if (status == Status::Stall) {
            // A halted endpoint stays halted through close and reopen:
            // cleared here, or every later transfer to the device fails.
            calls_.WinUsbResetPipe(usb_, pipe);
        }
        return {status, 0};
    }

    // The limit is a pipe policy: set again only when it changes, since the
    // library's transfers nearly always carry the same one.
    bool LimitPipe(std::uint8_t pipe, unsigned timeoutMs) {
        const unsigned limit = WinUsbTimeout(timeoutMs);
        const auto it = pipeLimits_.find(pipe);
        if (it != pipeLimits_.end() && it->second == limit) {
            return true;
        }
        if (!calls_.WinUsbSetPipeTimeout(usb_, pipe, limit)) {
            pipeLimits_.erase(pipe);
            return false;
        }
        pipeLimits_[pipe] = limit;
        return true;
    }

    WindowsUsbCalls& calls_;
    WinFileHandle file_;
    WinUsbInterface usb_;
    WinUsbPipes pipes_;
    std::map<std::uint8_t, unsigned> pipeLimits_;
    std::vector<std::uint8_t> bounce_;
};

}  // namespace

std::unique_ptr<UsbDevice> MakeWinUsbDevice(WindowsUsbCalls& calls, WinFileHandle file, WinUsbInterface usb,
                                            const WinUsbPipes& pipes) {
    return std::make_unique<WinUsbDevice>(calls, file, usb, pipes);
}

}  // namespace qv::platform
