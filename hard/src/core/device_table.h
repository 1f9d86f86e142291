// The process-wide device table: 32 slots, a TCP link per slot, and the
// measurement results table.
//
// Every export takes the device index as a 16-bit value (the high half of a
// wider argument is dropped by the call itself). Indexes 32 to 65535 are
// rejected by the export shims with the export's failure value, so no code
// below them ever sees one; Slot() and Link() throw std::out_of_range as a
// last line of defence.
#pragma once

#include <cstdint>

#include "core/device_slot.h"
#include "transport/tcp_link.h"

namespace qv::hard {

inline constexpr std::uint16_t kDeviceCount = 32;
inline constexpr int kMeasureChannels = 2;
inline constexpr int kMeasureItems = 13;

constexpr bool ValidDevice(std::uint16_t dev) { return dev < kDeviceCount; }

DeviceSlot& Slot(std::uint16_t dev);
TcpLink& Link(std::uint16_t dev);

// Measurement results, [device][channel][item bit]. Cleared when the library
// is loaded and unloaded, and by nothing else outside the measurement code.
extern double MeasureTable[kDeviceCount][kMeasureChannels][kMeasureItems];

// Gives a slot its load values back and rebuilds its TCP link (closing any
// socket). Load time does this for every slot; tests use it between cases.
void ResetSlot(std::uint16_t dev);
void ResetAllSlots();
void ClearMeasureTable();

}  // namespace qv::hard
