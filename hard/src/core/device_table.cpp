// Storage of the device table and what happens when the library is loaded
// and unloaded.
#include "core/device_table.h"

#include <array>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace qv::hard {
namespace {

constinit std::array<DeviceSlot, kDeviceCount> g_table{};
// Destroyed at unload (a static object's destructor), which closes every socket.
// Each link knows its slot, for its reason lines.
template <typename Indexes>
struct SlotLinks;
template <std::size_t... Index>
struct SlotLinks<std::index_sequence<Index...>> {
    static constinit inline std::array<TcpLink, sizeof...(Index)> links{TcpLink(static_cast<std::uint16_t>(Index))...};
};
std::array<TcpLink, kDeviceCount>& g_links = SlotLinks<std::make_index_sequence<kDeviceCount>>::links;

}  // namespace

double MeasureTable[kDeviceCount][kMeasureChannels][kMeasureItems] = {};

DeviceSlot& Slot(std::uint16_t dev) {
    if (!ValidDevice(dev)) {
        throw std::out_of_range("device index");
    }
    return g_table[dev];
}

TcpLink& Link(std::uint16_t dev) {
    if (!ValidDevice(dev)) {
        throw std::out_of_range("device index");
    }
    return g_links[dev];
}

void ResetSlot(std::uint16_t dev) {
    Slot(dev) = DeviceSlot{};
    Link(dev).Reset();
}

void ResetAllSlots() {
    for (std::uint16_t dev = 0; dev < kDeviceCount; ++dev) {
        ResetSlot(dev);
    }
}

void ClearMeasureTable() { std::memset(MeasureTable, 0, sizeof MeasureTable); }

namespace {

// Measurement results are cleared when the library loads and unloads only.
// Clearing them whenever any thread of the host starts or ends would throw
// away results that a display thread has not read yet.
__attribute__((constructor)) void OnLibraryLoad() {
    ResetAllSlots();
    ClearMeasureTable();
}

__attribute__((destructor)) void OnLibraryUnload() { ClearMeasureTable(); }

}  // namespace

}  // namespace qv::hard
