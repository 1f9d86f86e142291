// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A DfuSe host of the tests' own, driving the boot loader through its control
// endpoint request by request, and a clock the boot loader's busy times can
// run on so that seconds of flash work pass in no time.
#pragma once

#include <chrono>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "qv/sim/dfu_bootloader_device.h"

namespace qv::sim::test {

struct StatusAnswer {
    BusStatus bus = BusStatus::Failed;
    dfu::Status status = dfu::Status::ErrUnknown;
    unsigned pollMs = 0;
    dfu::State state = dfu::State::AppIdle;
};

inline std::vector<std::uint8_t> Le32Command(std::uint8_t command, std::uint32_t address) {
    return {command, static_cast<std::uint8_t>(address), static_cast<std::uint8_t>(address >> 8),
            static_cast<std::uint8_t>(address >> 16), static_cast<std::uint8_t>(address >> 24)};
}

inline DfuBootloaderOptions FastOptions() {
    DfuBootloaderOptions options;
    options.pollTimes = DfuPollTimes{2, 1, 0};
    return options;
}

// Moves only when told to.
class ManualClock {
public:
    std::chrono::steady_clock::time_point Now() const { return now_; }
    void Advance(unsigned ms) { now_ += std::chrono::milliseconds(ms); }
    // For DfuBootloaderOptions::clock; the clock must outlive the device.
    std::function<std::chrono::steady_clock::time_point()> Reader() {
        return [this] { return now_; };
    }

private:
    std::chrono::steady_clock::time_point now_{};
};

class DfuHost {
public:
    using Wait = std::function<void(unsigned ms)>;
    // `wait` sits out a poll time (a real sleep unless given).
    explicit DfuHost(DfuBootloaderDevice& device, Wait wait = {}) : device_(&device), wait_(std::move(wait)) {}

    BusStatus Out(dfu::Request request, std::uint16_t value, std::vector<std::uint8_t> data = {}) {
        const ControlSetup setup{dfu::kClassOut, static_cast<std::uint8_t>(request), value, 0,
                                 static_cast<std::uint16_t>(data.size())};
        return device_->Control(setup, 1000, &data);
    }
    BusStatus In(dfu::Request request, std::uint16_t value, std::uint16_t length, std::vector<std::uint8_t>* data) {
        const ControlSetup setup{dfu::kClassIn, static_cast<std::uint8_t>(request), value, 0, length};
        return device_->Control(setup, 1000, data);
    }
    BusStatus GetDescriptor(std::uint8_t type, std::uint8_t index, std::uint16_t length,
                            std::vector<std::uint8_t>* data) {
        const ControlSetup setup{dfu::kStandardDeviceIn, dfu::kGetDescriptor,
                                 static_cast<std::uint16_t>(type << 8 | index), 0, length};
        return device_->Control(setup, 1000, data);
    }

    StatusAnswer GetStatus() {
        std::vector<std::uint8_t> data;
        StatusAnswer a;
        a.bus = In(dfu::Request::GetStatus, 0, dfu::kStatusLength, &data);
        if (a.bus != BusStatus::Ok || data.size() != dfu::kStatusLength) return a;
        a.status = static_cast<dfu::Status>(data[0]);
        a.pollMs = data[1] | data[2] << 8 | data[3] << 16;
        a.state = static_cast<dfu::State>(data[4]);
        return a;
    }

    // Polls through dfuDNBUSY as a host does, waiting the poll time asked for;
    // a bounded number of polls so a stuck device ends the test.
    StatusAnswer Settle(int maxPolls = 200) {
        StatusAnswer a = GetStatus();
        for (int i = 0; i < maxPolls && a.bus == BusStatus::Ok && a.state == dfu::State::DnBusy; ++i) {
            if (wait_) {
                wait_(a.pollMs);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(a.pollMs));
            }
            a = GetStatus();
        }
        return a;
    }

    StatusAnswer Download(std::uint16_t block, std::vector<std::uint8_t> data) {
        const auto bus = Out(dfu::Request::Dnload, block, std::move(data));
        if (bus != BusStatus::Ok) return StatusAnswer{bus};
        return Settle();
    }
    StatusAnswer SetAddress(std::uint32_t address) { return Download(0, Le32Command(dfu::kCmdSetAddress, address)); }
    StatusAnswer Erase(std::uint32_t address) { return Download(0, Le32Command(dfu::kCmdErase, address)); }

private:
    DfuBootloaderDevice* device_;
    Wait wait_;
};

}  // namespace qv::sim::test
