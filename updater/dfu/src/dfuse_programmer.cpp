#include "qv/dfu/dfuse_programmer.h"

#include <algorithm>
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

}  // namespace

DfuseProgrammer::DfuseProgrammer(DfuDevice& device, const MemoryLayout& layout, std::uint16_t transferSize)
    : device_(device), layout_(layout), transferSize_(transferSize) {}

DfuDeviceResult DfuseProgrammer::CheckCovered(const DfuImage& image) const {
    for (const auto& element : image.elements) {
        const std::uint64_t end = std::uint64_t{element.address} + element.data.size();
        // An element past 4 GiB cannot be described as a range, let alone held.
        const bool fits = end <= (std::uint64_t{1} << 32) &&
                          CoversRange(layout_, {element.address, static_cast<std::uint32_t>(element.data.size())});
        if (!fits) {
            DfuDeviceResult refusal;
            refusal.code = DfuResult::BadParameter;
            refusal.request = DfuOperationRequest::Download;
            refusal.message = "the image element at " + Hex32(element.address) + " (" +
                              std::to_string(element.data.size()) + " bytes) lies outside the memory of \"" +
                              layout_.name + "\"";
            return refusal;
        }
    }
    return {};
}

void DfuseProgrammer::Announce(std::uint16_t block, std::size_t length) const {
    if (onBlock_) onBlock_(block, static_cast<std::uint32_t>(length));
}

DfuDeviceResult DfuseProgrammer::Erase(const DfuImage& image, const DfuProgress& progress) {
    if (auto refusal = CheckCovered(image); !refusal.ok()) return refusal;
    const std::vector<AddressRange> ranges = ElementRanges(image);
    const std::vector<MemorySector> sectors = SectorsTouching(layout_, ranges);
    ProgressReporter reporter(progress);
    reporter.Report(0, sectors.size());
    for (std::size_t i = 0; i < sectors.size(); ++i) {
        Announce(kDfuseCommandBlock, EraseSectorCommand(sectors[i].address).size());
        DfuDeviceResult result = device_.EraseSector(sectors[i].address);
        if (!result.ok()) return result;
        reporter.Report(i + 1, sectors.size());
    }
    return {};
}

DfuDeviceResult DfuseProgrammer::Download(const DfuImage& image, const DfuProgress& progress) {
    if (transferSize_ == 0) {
        DfuDeviceResult refusal;
        refusal.code = DfuResult::BadParameter;
        refusal.request = DfuOperationRequest::Download;
        refusal.message = "transfer size 0";
        return refusal;
    }
    if (auto refusal = CheckCovered(image); !refusal.ok()) return refusal;
    for (const auto& element : image.elements) {
        // Block numbers are 16 bits; an element needing more would wrap onto earlier blocks.
        const std::uint64_t blocks = (element.data.size() + transferSize_ - 1) / transferSize_;
        if (blocks > 0xFFFFu - kFirstDataBlock + 1) {
            DfuDeviceResult refusal;
            refusal.code = DfuResult::BadParameter;
            refusal.request = DfuOperationRequest::Download;
            refusal.message = "the image element at " + Hex32(element.address) +
                              " needs more blocks than a download can number";
            return refusal;
        }
    }
    std::uint64_t total = 0;
    for (const auto& element : image.elements) total += element.data.size();
    ProgressReporter reporter(progress);
    reporter.Report(0, total);
    std::uint64_t done = 0;
    for (const auto& element : image.elements) {
        if (element.data.empty()) continue;
        // The device places block n at the address pointer plus (n - 2) x the
        // transfer size, so every element restarts the numbering.
        Announce(kDfuseCommandBlock, SetAddressPointerCommand(element.address).size());
        DfuDeviceResult result = device_.SetAddress(element.address);
        if (!result.ok()) return result;
        std::uint16_t block = kFirstDataBlock;
        for (std::size_t offset = 0; offset < element.data.size(); offset += transferSize_, ++block) {
            const std::size_t length = std::min<std::size_t>(transferSize_, element.data.size() - offset);
            Announce(block, length);
            const auto address = static_cast<std::uint32_t>(element.address + offset);
            result = device_.WriteBlock(block, std::span(element.data).subspan(offset, length), address);
            if (!result.ok()) return result;
            done += length;
            reporter.Report(done, total);
        }
    }
    reporter.Report(total, total);
    return {};
}

}  // namespace qv::dfu
