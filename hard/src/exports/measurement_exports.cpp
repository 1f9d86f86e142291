// Exports that choose the measured items and read the results of the last frame.
#include <cstring>

#include "QVHardDll.h"
#include "core/device_table.h"
#include "exports/export_shim.h"
#include "scope/measurements.h"

using namespace qv::hard;

extern "C" {

QVHARD_API uint32_t dsoQVSetMeasureItem(uint16_t dev, int16_t channel, uint32_t mask) {
    return DeviceExport<uint32_t>(dev, 0, [&]() -> uint32_t {
        if (channel < 0 || channel > 1) return 0;
        uint32_t& current = Slot(dev).measureItemMask[channel];
        const uint32_t previous = current;
        current = mask;
        return previous;
    });
}

QVHARD_API double dsoQVGetMeasureResult(uint16_t dev, uint16_t channel, uint32_t item) {
    return DeviceExport<double>(dev, 0.0, [&]() -> double {
        if (channel > 1) return 0.0;
        const DeviceSlot& slot = Slot(dev);
        if ((item & slot.measureItemMask[channel]) == 0 || !slot.measureRecords) return 0.0;
        double value = 0.0;
        return FindMeasureRecord(slot.measureRecords.get(), channel, item, &value) ? value : 0.0;
    });
}

QVHARD_API void dsoQVGetGetMeasure(uint16_t dev, double* table) {
    DeviceExportVoid(dev, [&] {
        if (table == nullptr) return;
        std::memcpy(table, MeasureTable[dev][0], sizeof MeasureTable[dev][0]);
        std::memcpy(table + kMeasureItems, MeasureTable[dev][1], sizeof MeasureTable[dev][1]);
    });
}

}  // extern "C"
