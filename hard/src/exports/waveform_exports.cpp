// Exports that read waveform records and the sample rate.
#include "QVHardDll.h"
#include "core/device_table.h"
#include "exports/export_shim.h"
#include "scope/acquisition.h"

using namespace qv::hard;

namespace {

// Every enabled channel needs an array to write into.
bool ArraysPresent(std::uint16_t dev, const void* ch1, const void* ch2) {
    const ScopeSettings& scope = Slot(dev).scope;
    return !(scope.chOnOff[0] != 0 && ch1 == nullptr) && !(scope.chOnOff[1] != 0 && ch2 == nullptr);
}

}  // namespace

extern "C" {

QVHARD_API int16_t dsoQVGetSourceData(uint16_t dev, int16_t* ch1, int16_t* ch2, uint32_t len) {
    return DeviceExport<int16_t>(dev, 0, [&]() -> int16_t {
        if (!ArraysPresent(dev, ch1, ch2)) return 0;
        return GetSourceData(dev, ch1, ch2, len);
    });
}

QVHARD_API int16_t dsoQVGetRealData(uint16_t dev, float* ch1, float* ch2, uint32_t len) {
    return DeviceExport<int16_t>(dev, 0, [&]() -> int16_t {
        if (!ArraysPresent(dev, ch1, ch2)) return 0;
        return GetRealData(dev, ch1, ch2, len);
    });
}

QVHARD_API double dsoGetSampleRate(uint16_t dev) {
    return DeviceExport<double>(dev, 0.0, [&]() -> double { return UpdateSampleRate(dev); });
}

}  // extern "C"
