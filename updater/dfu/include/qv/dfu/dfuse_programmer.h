// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The erase and download phases of an upgrade for one image on one open
// DfuSe device: the sectors the image touches are cleared (each once, in the
// order the device's layout gives them), then every element is written from
// its own address in numbered blocks.
//
// Both phases check the image against the layout before anything goes to the
// device, so an image the target cannot hold, or that needs a sector whose
// type forbids erasing or writing it, is refused without side effects.
//
// Blocks are at most kMaxBlockBytes long whatever transfer size the device
// reports: a control transfer on Linux carries no more.
// A failure is the device's result with what the phase was doing put in front
// of its message.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "qv/dfu/dfu_device.h"
#include "qv/dfu/dfuse_file.h"
#include "qv/dfu/memory_layout.h"

namespace qv::dfu {

// Called with a percentage (0..100) that never goes down within one phase
// and reaches 100 when the phase succeeds.
using DfuProgress = std::function<void(unsigned percent)>;

// Called before each download the phases send: the block number (0 for a
// DfuSe command) and its length, so a failure can say where it happened.
using DfuBlockObserver = std::function<void(std::uint16_t block, std::uint32_t length)>;

class DfuseProgrammer {
public:
    // The first data block number of a DfuSe download (0 carries commands).
    static constexpr std::uint16_t kFirstDataBlock = 2;
    // The most one control transfer carries through libusb on Linux.
    static constexpr std::uint16_t kMaxBlockBytes = 4096;

    // `device` and `layout` are not owned and must outlive this object.
    DfuseProgrammer(DfuDevice& device, const MemoryLayout& layout, std::uint16_t transferSize);

    void SetBlockObserver(DfuBlockObserver observer) { onBlock_ = std::move(observer); }

    DfuDeviceResult Erase(const DfuImage& image, const DfuProgress& progress = {});
    DfuDeviceResult Download(const DfuImage& image, const DfuProgress& progress = {});

private:
    DfuDeviceResult CheckImage(const DfuImage& image) const;
    DfuDeviceResult CheckCovered(const DfuImage& image) const;
    DfuDeviceResult CheckSectorTypes(const DfuImage& image) const;
    void Announce(std::uint16_t block, std::size_t length) const;

    DfuDevice& device_;
    const MemoryLayout& layout_;
    std::uint16_t transferSize_;  // the device's, which places the blocks
    std::uint16_t blockSize_;     // what one download carries
    DfuBlockObserver onBlock_;
};

}  // namespace qv::dfu
