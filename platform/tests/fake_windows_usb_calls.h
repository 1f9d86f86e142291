// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Scriptable stand-in for the Windows system calls of the Windows USB
// backend. It keeps one log of the calls, in order, so a test can see not
// only what was called but when (a piece cancelled and awaited before its
// event is released and the handle closed).
//
//   FakeWindowsUsbCalls calls;
//   calls.instruments.push_back({"\\\\?\\usb#vid_0483&pid_7a10#1#{...}", "QV scope", "qvusb"});
//   calls.pieces.push_back({.wait = WinWaitEnd::TimedOut});   // the next piece runs out of time
//   ... run the backend over `calls` ...
//   calls.log  // {"open ...", "piece read 64", "start", "wait 1000", "cancel", "result", "release", "close"}
//
// A piece with no script completes at once with every byte asked; a read
// piece fills its bytes with kReadFill. A WinUSB pipe transfer with no
// script succeeds the same way.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "../src/win/usb_win_calls.h"

namespace qv::platform {

// Answers the backend's system calls from scripts the test sets beforehand, and records what was
// asked. Overlapped pieces, pipe transfers and control transfers each take the front script of
// their own queue, so scripts must be queued in the order the calls will come. NewPiece hands a
// piece its script, and the piece plays it out through Start, Wait and Result, logging into its
// owner's log. Listing, opening and string lookups answer from tables instead, which a call does
// not use up.
class FakeWindowsUsbCalls final : public WindowsUsbCalls {
public:
    static constexpr std::uint8_t kReadFill = 0xA5;

    // What one piece does. `bytes` < 0 means "every byte asked".
    struct PieceScript {
        // Left false, Start reports startError, by default a pending transfer, and Wait then
        // signals its end. When true, Start succeeds and leaves the caller's error alone.
        bool startDone = false;  // ReadFile/WriteFile completes at once
        Win32Error startError = win32_error::kIoPending;
        WinWaitEnd wait = WinWaitEnd::Signalled;
        // Counts only when wait is Signalled; with any other wait end Result reports an aborted
        // operation, whatever is set here.
        bool resultOk = true;
        Win32Error resultError = 0;
        int bytes = -1;
    };

    struct PipeScript {
        bool ok = true;
        Win32Error error = 0;
        // A short read needs at least one byte here, since an empty vector means a full one.
        std::vector<std::uint8_t> data{};  // for reads; empty: every byte asked, kReadFill
    };

    // --- listing ---
    std::vector<WinListedInterface> instruments;
    std::vector<WinListedInterface> dfuDevices;
    bool listFails = false;
    Win32Error listError = 0;
    std::map<std::string, std::string> unlistedServices;  // what DriverServiceOf finds
    int serviceLookups = 0;

    // --- files ---
    std::map<std::string, Win32Error> openErrors;  // paths CreateFile refuses
    std::deque<PieceScript> pieces;
    bool eventFails = false;
    // One entry for each piece created, at the same index as its entry in pieceOffsets.
    std::vector<std::uint32_t> pieceLengths;
    std::vector<std::size_t> pieceOffsets;  // of each piece's buffer from `base`
    // To be set to the start of the caller's buffer before the run; while it is null every offset
    // is recorded as 0. Pieces starting at base and base + 64 record 0 and 64.
    const std::uint8_t* base = nullptr;
    std::vector<std::uint8_t> written;  // what write pieces carried

    // --- WinUSB ---
    bool winUsbFails = false;
    Win32Error winUsbError = 0;
    // 0x81 carries the direction bit that WinUsbPipeTransfer tests and 0x01 does not, so the log
    // shows them as reads and writes.
    WinUsbPipes pipes{0x81, 0x01, 64};
    std::deque<PipeScript> pipeTransfers;
    std::deque<PipeScript> controls;
    std::map<std::uint8_t, std::vector<std::uint8_t>> strings;

    std::vector<std::string> log;

    bool ListPresentInterfaces(const WinInterfaceClass& cls, std::vector<WinListedInterface>& out,
                               Win32Error& error) override {
        // The class is told by its bytes; whatever is not the DFU class gets the instrument list.
        const bool dfu = std::memcmp(&cls, &kDfuInterfaceClass, sizeof cls) == 0;
        log.push_back(dfu ? "list dfu" : "list instrument");
        if (listFails) {
            error = listError;
            return false;
        }
        out = dfu ? dfuDevices : instruments;
        return true;
    }

    bool DriverServiceOf(const std::string& path, std::string& service) override {
        // Counted before the lookup, so a miss counts too. This counter is the only trace of the
        // call, which adds nothing to the log.
        ++serviceLookups;
        const auto it = unlistedServices.find(path);
        if (it == unlistedServices.end()) {
            return false;
        }
        service = it->second;
        return true;
    }

    WinFileHandle OpenOverlapped(const std::string& path, Win32Error& error) override {
        // Logged before the refusal is looked up, so a failed open shows in the log as well.
        log.push_back("open " + path);
        if (const auto it = openErrors.find(path); it != openErrors.end()) {
            error = it->second;
            return nullptr;
        }
        return &fileToken_;
    }

    void Close(WinFileHandle) override { log.push_back("close"); }

    std::unique_ptr<WinOverlappedPiece> NewPiece(WinFileHandle, WinPieceDirection direction, std::uint8_t* data,
                                                 std::uint32_t length, Win32Error& error) override {
        // Comes before the log entry and the queue, so a refused piece leaves no trace and its
        // script stays for the next one.
        if (eventFails) {
            error = 8;
            return nullptr;
        }
        const bool read = direction == WinPieceDirection::Read;
        log.push_back(std::string(read ? "piece read " : "piece write ") + std::to_string(length));
        pieceLengths.push_back(length);
        pieceOffsets.push_back(base == nullptr ? 0 : static_cast<std::size_t>(data - base));
        // The piece gets its own copy, so the queue can move on while several pieces are under
        // way.
        PieceScript script;
        if (!pieces.empty()) {
            script = pieces.front();
            pieces.pop_front();
        }
        return std::make_unique<Piece>(*this, script, read, data, length);
    }

    WinUsbInterface WinUsbInitialize(WinFileHandle, Win32Error& error) override {
        log.push_back("winusb init");
        if (winUsbFails) {
            error = winUsbError;
            return nullptr;
        }
        return &usbToken_;
    }

    void WinUsbFree(WinUsbInterface) override { log.push_back("winusb free"); }

    bool WinUsbBulkPipes(WinUsbInterface, WinUsbPipes& out) override {
        out = pipes;
        return true;
    }

    bool WinUsbSetPipeTimeout(WinUsbInterface, std::uint8_t pipe, unsigned timeoutMs) override {
        // WinUsbDevice remembers the limit of each pipe, so two transfers in a row with the same
        // limit give one entry. A limit of 0 reaches this call as 1.
        log.push_back("policy " + std::to_string(pipe) + " " + std::to_string(timeoutMs));
        return true;
    }

    bool WinUsbPipeTransfer(WinUsbInterface, std::uint8_t pipe, std::uint8_t* data, std::uint32_t length,
                            std::uint32_t& bytes, Win32Error& error) override {
        const bool read = (pipe & 0x80) != 0;
        // The pipe is logged in decimal: a 64-byte read from 0x81 gives "pipe read 129 64".
        // WinUsbDevice rounds reads up to whole packets, so with 64-byte packets a caller asking
        // for 10 bytes also shows as 64.
        log.push_back(std::string(read ? "pipe read " : "pipe write ") + std::to_string(pipe) + " " +
                      std::to_string(length));
        return Run(pipeTransfers, read, data, length, bytes, error);
    }

    void WinUsbResetPipe(WinUsbInterface, std::uint8_t pipe) override {
        log.push_back("reset " + std::to_string(pipe));
    }

    bool WinUsbControl(WinUsbInterface, const UsbControlSetup& setup, std::uint8_t* data, std::uint16_t length,
                       std::uint32_t& bytes, Win32Error& error) override {
        log.push_back("control " + std::to_string(setup.request) + " " + std::to_string(length));
        // The top bit of the request type marks a transfer from device to host, as it does in a
        // pipe address.
        return Run(controls, (setup.requestType & 0x80) != 0, data, length, bytes, error);
    }

    bool WinUsbSetAlternateSetting(WinUsbInterface, std::uint8_t alternate, Win32Error&) override {
        // A SET_INTERFACE request without data arrives here from WinUsbDevice and takes no script
        // from controls.
        log.push_back("alternate " + std::to_string(alternate));
        return true;
    }

    bool WinUsbStringDescriptor(WinUsbInterface, std::uint8_t index, std::vector<std::uint8_t>& raw) override {
        const auto it = strings.find(index);
        if (it == strings.end()) {
            return false;
        }
        raw = it->second;
        return true;
    }

    // The code is kept in the text, so a test can tell which error was reported.
    std::string ErrorText(Win32Error error) override { return "system text " + std::to_string(error); }

    // The log from the first entry that starts with `prefix` on.
    std::vector<std::string> LogFrom(const std::string& prefix) const {
        for (std::size_t i = 0; i < log.size(); ++i) {
            // Searching backwards from position 0 can match only at the start of the entry. An
            // empty prefix matches the first entry and returns the whole log.
            if (log[i].rfind(prefix, 0) == 0) {
                return {log.begin() + static_cast<std::ptrdiff_t>(i), log.end()};
            }
        }
        return {};
    }

private:
    class Piece final : public WinOverlappedPiece {
    public:
        Piece(FakeWindowsUsbCalls& calls, PieceScript script, bool read, std::uint8_t* data, std::uint32_t length)
            : calls_(calls), script_(script), read_(read), data_(data), length_(length) {}
        // Marks when the backend lets the piece go, which lets a test check that this follows
        // "result" and precedes "close".
        ~Piece() override { calls_.log.push_back("release"); }

        bool Start(Win32Error& error) override {
            calls_.log.push_back("start");
            // Recorded at the start whatever the script says next, so bytes of a write that later
            // fails or times out are in written too.
            if (!read_) {
                calls_.written.insert(calls_.written.end(), data_, data_ + length_);
            }
            if (!script_.startDone) {
                error = script_.startError;
            }
            return script_.startDone;
        }
        WinWaitEnd Wait(unsigned timeoutMs) override {
            calls_.log.push_back("wait " + std::to_string(timeoutMs));
            return script_.wait;
        }
        void Cancel() override { calls_.log.push_back("cancel"); }
        bool Result(std::uint32_t& bytes, Win32Error& error) override {
            calls_.log.push_back("result");
            // A piece that was not signalled ends as a cancelled one does, with no bytes. This is
            // tested first, so a timed-out script needs no resultOk or resultError.
            if (script_.wait != WinWaitEnd::Signalled) {
                bytes = 0;
                error = win32_error::kOperationAborted;
                return false;
            }
            if (!script_.resultOk) {
                error = script_.resultError;
                return false;
            }
            // With 64 bytes asked, -1 gives 64, while 0 gives an empty success and 10 a short one.
            // Only that many bytes of a read buffer are filled, the rest keeps what it held.
            bytes = script_.bytes < 0 ? length_ : static_cast<std::uint32_t>(script_.bytes);
            if (read_) {
                std::memset(data_, kReadFill, bytes);
            }
            return true;
        }

    private:
        // The destructor still writes to this object's log, so every piece must be gone before the
        // fake is.
        FakeWindowsUsbCalls& calls_;
        PieceScript script_;
        bool read_;
        std::uint8_t* data_;
        std::uint32_t length_;
    };

    static bool Run(std::deque<PipeScript>& scripts, bool read, std::uint8_t* data, std::uint32_t length,
                    std::uint32_t& bytes, Win32Error& error) {
        // An empty queue leaves the defaults in place: success with every byte.
        PipeScript script;
        if (!scripts.empty()) {
            script = scripts.front();
            scripts.pop_front();
        }
        // A failing script is used up like any other and touches neither the buffer nor the byte
        // count.
        if (!script.ok) {
            error = script.error;
            return false;
        }
        if (!read) {
            bytes = length;
        } else if (script.data.empty()) {
            std::memset(data, kReadFill, length);
            bytes = length;
        } else {
            // Cut to what was asked: 10 scripted bytes for a 64-byte read give 10, and 100 give
            // 64. The surplus is dropped with the script and does not reach the next read.
            bytes = static_cast<std::uint32_t>(script.data.size() < length ? script.data.size() : length);
            std::memcpy(data, script.data.data(), bytes);
        }
        return true;
    }

    // Only the addresses matter, as handles that are not null. Every open returns the same one, so
    // the log cannot tell two open files apart.
    int fileToken_ = 0;
    int usbToken_ = 0;
};

}  // namespace qv::platform
