// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/dfu/dfuse_programmer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <span>
#include <utility>
#include <vector>

#include "hex_text.h"

namespace qv::dfu {
namespace {

std::vector<AddressRange> ElementRanges(const DfuImage& image) {
    std::vector<AddressRange> ranges;
    ranges.reserve(image.elements.size());
    for (const auto& element : image.elements) {
        ranges.push_back({element.address, static_cast<std::uint32_t>(element.data.size())});
    }
    return ranges;
}

// An image the layout or the block numbering cannot take, refused before
// anything is sent.
DfuDeviceResult Refusal(std::string message) {
    DfuDeviceResult refusal;
    refusal.code = DfuResult::BadParameter;
    refusal.request = DfuOperationRequest::Download;
    refusal.message = std::move(message);
    return refusal;
}

// Reports a percentage only when it has grown, so a phase of many small
// blocks does not flood the caller with repeats.
class ProgressReporter {
public:
    explicit ProgressReporter(const DfuProgress& progress) : progress_(progress) {}
    void Report(std::uint64_t done, std::uint64_t total) {
        const unsigned percent = total == 0 ? 100u : static_cast<unsigned>(done * 100 / total);
        if (!progress_ || (reported_ && percent <= last_)) return;
        reported_ = true;
        last_ = percent;
        progress_(percent);
    }

private:
    const DfuProgress& progress_;
    bool reported_ = false;
    unsigned last_ = 0;
};

// What a sector's erase is expected to take when the device announces
// less: about the typical time of a real flash (a 128 KiB sector in 1 s).
constexpr double kExpectedEraseMsPerKiB = 8.0;

// The part of a sector shown erased while the device is still busy with it:
// 1 - e^(-t/T) of its bytes, T the longer of the device's announced poll
// time and the expected time. It keeps growing however long the erase takes
// (63% at T, 95% at 3T) and reaches the whole sector only when the device
// says it is done.
std::uint64_t BytesShownErased(std::uint32_t sectorBytes, std::uint32_t elapsedMs, std::uint32_t announcedMs) {
    const double expectedMs = std::max<double>(announcedMs, kExpectedEraseMsPerKiB * sectorBytes / 1024.0);
    if (expectedMs <= 0.0) return 0;
    const double share = 1.0 - std::exp(-static_cast<double>(elapsedMs) / expectedMs);
    return std::min<std::uint64_t>(static_cast<std::uint64_t>(share * sectorBytes), sectorBytes - 1);
}

std::uint64_t TotalSize(const std::vector<MemorySector>& sectors) {
    std::uint64_t total = 0;
    for (const MemorySector& sector : sectors) total += sector.size;
    return total;
}

}  // namespace

DfuseProgrammer::DfuseProgrammer(DfuDevice& device, const MemoryLayout& layout, std::uint16_t transferSize)
    : device_(device),
      layout_(layout),
      transferSize_(transferSize),
      blockSize_(std::min<std::uint16_t>(transferSize, kMaxBlockBytes)) {}

DfuDeviceResult DfuseProgrammer::CheckImage(const DfuImage& image) const {
    if (auto refusal = CheckCovered(image); !refusal.ok()) return refusal;
    return CheckSectorTypes(image);
}

// The whole image is judged before the erase phase sends anything: an image
// that needs a sector its type protects is refused with nothing erased.
DfuDeviceResult DfuseProgrammer::CheckSectorTypes(const DfuImage& image) const {
    const std::vector<AddressRange> ranges = ElementRanges(image);
    for (const MemorySector& sector : SectorsTouching(layout_, ranges)) {
        const char* refused = !sector.properties.erasable   ? "can not be erased"
                              : !sector.properties.writable ? "is not writeable"
                                                            : nullptr;
        if (refused == nullptr) continue;
        return Refusal("the sector at " + Hex32(sector.address) + " (type '" +
                       std::string(1, SectorTypeLetter(sector.properties)) + "') " + refused +
                       ", and the image needs it");
    }
    return {};
}

DfuDeviceResult DfuseProgrammer::CheckCovered(const DfuImage& image) const {
    for (const auto& element : image.elements) {
        const std::uint64_t end = std::uint64_t{element.address} + element.data.size();
        // An element past 4 GiB cannot be described as a range, let alone held.
        const bool fits = end <= (std::uint64_t{1} << 32) &&
                          CoversRange(layout_, {element.address, static_cast<std::uint32_t>(element.data.size())});
        if (!fits) {
            return Refusal("the image element at " + Hex32(element.address) + " (" +
                           std::to_string(element.data.size()) + " bytes) lies outside the memory of \"" +
                           layout_.name + "\"");
        }
    }
    return {};
}

void DfuseProgrammer::Announce(std::uint16_t block, std::size_t length) const {
    if (onBlock_) onBlock_(block, static_cast<std::uint32_t>(length));
}

DfuDeviceResult DfuseProgrammer::Erase(const DfuImage& image, const DfuProgress& progress) {
    if (auto refusal = CheckImage(image); !refusal.ok()) return refusal;
    const std::vector<AddressRange> ranges = ElementRanges(image);
    const std::vector<MemorySector> sectors = SectorsTouching(layout_, ranges);
    // Weighted by size: a 128 KiB sector takes eight times a 16 KiB one.
    const std::uint64_t total = TotalSize(sectors);
    ProgressReporter reporter(progress);
    reporter.Report(0, total);
    std::uint64_t erased = 0;
    for (const MemorySector& sector : sectors) {
        Announce(kDfuseCommandBlock, EraseSectorCommand(sector.address).size());
        const auto whileBusy = [&](std::uint32_t elapsedMs, std::uint32_t announcedMs) {
            reporter.Report(erased + BytesShownErased(sector.size, elapsedMs, announcedMs), total);
        };
        DfuDeviceResult result = device_.EraseSector(sector.address, whileBusy);
        if (!result.ok()) return result;
        erased += sector.size;
        reporter.Report(erased, total);
    }
    return {};
}

DfuDeviceResult DfuseProgrammer::Download(const DfuImage& image, const DfuProgress& progress) {
    if (transferSize_ == 0) return Refusal("transfer size 0");
    if (auto refusal = CheckImage(image); !refusal.ok()) return refusal;
    for (const auto& element : image.elements) {
        // Block numbers are 16 bits; an element needing more would wrap onto earlier blocks.
        const std::uint64_t blocks = (element.data.size() + blockSize_ - 1) / blockSize_;
        if (blocks > 0xFFFFu - kFirstDataBlock + 1) {
            return Refusal("the image element at " + Hex32(element.address) +
                           " needs more blocks than a download can number");
        }
    }
    std::uint64_t total = 0;
    for (const auto& element : image.elements) total += element.data.size();
    ProgressReporter reporter(progress);
    reporter.Report(0, total);
    std::uint64_t done = 0;
    for (const auto& element : image.elements) {
        if (element.data.empty()) continue;
        // The device places block n at the address pointer plus (n - 2) x its
        // transfer size, so every element restarts the numbering. Blocks cut
        // shorter than that size would land in the wrong place: each gets the
        // address pointer set to where it belongs and is block 2.
        const bool blocksFollowOn = blockSize_ == transferSize_;
        std::uint16_t block = kFirstDataBlock;
        for (std::size_t offset = 0; offset < element.data.size(); offset += blockSize_) {
            const auto address = static_cast<std::uint32_t>(element.address + offset);
            if (offset == 0 || !blocksFollowOn) {
                Announce(kDfuseCommandBlock, SetAddressPointerCommand(address).size());
                if (DfuDeviceResult set = device_.SetAddress(address); !set.ok()) return set;
                block = kFirstDataBlock;
            }
            const std::size_t length = std::min<std::size_t>(blockSize_, element.data.size() - offset);
            Announce(block, length);
            DfuDeviceResult result = device_.WriteBlock(block, std::span(element.data).subspan(offset, length), address);
            if (!result.ok()) return result;
            ++block;
            done += length;
            reporter.Report(done, total);
        }
    }
    reporter.Report(total, total);
    return {};
}

}  // namespace qv::dfu
