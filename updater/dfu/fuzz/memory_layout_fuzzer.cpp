// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the memory-layout parser, as a broken or hostile
// boot loader might announce in its interface string. An accepted layout must
// hold what the erase and the download rely on.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

#include "qv/dfu/memory_layout.h"

namespace {

using qv::dfu::AddressRange;
using qv::dfu::DescribeRefusal;
using qv::dfu::FindSector;
using qv::dfu::LayoutRefusal;
using qv::dfu::MemoryLayout;
using qv::dfu::MemorySector;

constexpr std::uint64_t kAddressSpaceEnd = std::uint64_t{1} << 32;

// The lookup is linear, so a layout of many sectors is checked at a sample
// of them to keep each input fast.
constexpr std::size_t kLookupSamples = 64;

void CheckLookup(const MemoryLayout& layout, const MemorySector& sector) {
    // Groups never overlap, so a sector's own bytes find that sector.
    const MemorySector* found = FindSector(layout, sector.address);
    if (found == nullptr || !(*found == sector)) __builtin_trap();
    const MemorySector* last = FindSector(layout, static_cast<std::uint32_t>(sector.End() - 1));
    if (last == nullptr || !(*last == sector)) __builtin_trap();
}

void CheckLayout(const MemoryLayout& layout) {
    const std::size_t count = layout.sectors.size();
    if (count == 0 || count > qv::dfu::kMaxLayoutSectors) __builtin_trap();
    for (const MemorySector& sector : layout.sectors) {
        if (sector.size == 0 || sector.End() > kAddressSpaceEnd) __builtin_trap();
    }
    const std::size_t stride = count / kLookupSamples + 1;
    for (std::size_t i = 0; i < count; i += stride) CheckLookup(layout, layout.sectors[i]);
    CheckLookup(layout, layout.sectors.back());
    // A sector's own bytes touch that sector alone, and it covers them.
    const MemorySector& first = layout.sectors.front();
    const AddressRange own{first.address, first.size};
    const std::vector<MemorySector> touched = qv::dfu::SectorsTouching(layout, own);
    if (touched.size() != 1 || !(touched[0] == first) || !qv::dfu::CoversRange(layout, own)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const qv::dfu::MemoryLayoutResult result = qv::dfu::ParseMemoryLayout(text);
    if (const auto* layout = std::get_if<MemoryLayout>(&result)) {
        CheckLayout(*layout);
    } else {
        const auto& refusal = std::get<LayoutRefusal>(result);
        if (refusal.offset > size) __builtin_trap();
        static_cast<void>(DescribeRefusal(refusal));
    }
    return 0;
}
