// Exports of the device services: identity and modes, calibration, FPGA
// update, multimeter and signal generator.
#include "QVHardDll.h"
#include "exports/export_shim.h"
#include "services/calibration.h"
#include "services/fpga_update.h"
#include "services/identity.h"
#include "services/multimeter.h"
#include "services/signal_generator.h"

using qv::hard::DeviceExport;

extern "C" {

QVHARD_API int16_t dsoWorkType(uint16_t dev, int16_t type, uint16_t set) {
    return DeviceExport<int16_t>(dev, 0, [&] { return qv::hard::WorkType(dev, type, set); });
}

QVHARD_API int16_t dsoGetSTMID(uint16_t dev, char* text) {
    return DeviceExport<int16_t>(dev, 0, [&] { return qv::hard::GetStmId(dev, text); });
}

QVHARD_API int16_t dsoDeviceName(uint16_t dev, char* text, uint32_t mode) {
    return DeviceExport<int16_t>(dev, 0, [&] { return qv::hard::DeviceName(dev, text, mode); });
}

QVHARD_API int16_t dsoSetButtonTest(uint16_t dev, uint32_t mode, uint8_t* keys) {
    return DeviceExport<int16_t>(dev, 0, [&] { return qv::hard::SetButtonTest(dev, mode, keys); });
}

QVHARD_API int16_t dsoIsAutomotive(uint16_t dev) {
    return DeviceExport<int16_t>(dev, qv::hard::kCapabilityFailure, [&] { return qv::hard::IsAutomotive(dev); });
}

QVHARD_API int16_t dsoDeviceSN(uint16_t dev, char* text, uint32_t mode) {
    return DeviceExport<int16_t>(dev, 0, [&] { return qv::hard::DeviceSerial(dev, text, mode); });
}

QVHARD_API int32_t dsoGetArmVersion(uint16_t dev, char* text) {
    return DeviceExport<int32_t>(dev, 0, [&] { return qv::hard::GetArmVersion(dev, text); });
}

QVHARD_API int16_t dsoFactorySetup(uint16_t dev) {
    return DeviceExport<int16_t>(dev, 0, [&] { return qv::hard::FactorySetup(dev); });
}

QVHARD_API int16_t dsoGetFPGAVersion(uint16_t dev, int16_t* version) {
    return DeviceExport<int16_t>(dev, 0, [&] { return qv::hard::GetFpgaVersion(dev, version); });
}

QVHARD_API int16_t dsoWriteBanner(uint16_t dev, int16_t line, const char* text) {
    return DeviceExport<int16_t>(dev, 0, [&] { return qv::hard::WriteBanner(dev, line, text); });
}

QVHARD_API int16_t dsoClearBuffer(uint16_t dev) {
    return DeviceExport<int16_t>(dev, 0, [&] { return qv::hard::ClearBuffer(dev); });
}

QVHARD_API int16_t dsoWriteDeviceCali(uint16_t dev, const float* values, uint16_t type) {
    return DeviceExport<int16_t>(dev, 0, [&] { return qv::hard::WriteDeviceCali(dev, values, type); });
}

QVHARD_API int16_t dsoGetDeviceCali(uint16_t dev, float* values, uint16_t type) {
    return DeviceExport<int16_t>(dev, 0, [&] { return qv::hard::GetDeviceCali(dev, values, type); });
}

QVHARD_API int16_t dsoZeroCali(uint16_t dev, uint8_t* block, uint32_t taggedLength) {
    return DeviceExport<int16_t>(dev, 0, [&] { return qv::hard::ZeroCali(dev, block, taggedLength); });
}

QVHARD_API int16_t dsoUpdateFPGA(uint16_t dev, const uint8_t* data, uint32_t taggedLength) {
    return DeviceExport<int16_t>(dev, 0, [&] { return qv::hard::UpdateFpga(dev, data, taggedLength); });
}

QVHARD_API int32_t dsoSetDMMType(uint16_t dev, uint16_t function) {
    return DeviceExport<int32_t>(dev, 0, [&] { return qv::hard::SetDmmType(dev, function); });
}

QVHARD_API int32_t dsoGetDMMData(uint16_t dev, double* value, int16_t* function, int16_t* overRange) {
    return DeviceExport<int32_t>(dev, 0, [&] { return qv::hard::GetDmmData(dev, value, function, overRange); });
}

QVHARD_API int16_t ddsSDKWaveType(uint16_t dev, int16_t value, uint16_t set) {
    return DeviceExport<int16_t>(dev, 0, [&] { return qv::hard::DdsWaveType(dev, value, set); });
}

QVHARD_API uint32_t ddsSDKFre(uint16_t dev, uint32_t value, uint16_t set) {
    return DeviceExport<uint32_t>(dev, 0, [&] { return qv::hard::DdsFrequency(dev, value, set); });
}

QVHARD_API int16_t ddsSDKAmp(uint16_t dev, int16_t value, uint16_t set) {
    return DeviceExport<int16_t>(dev, 0, [&] { return qv::hard::DdsAmplitude(dev, value, set); });
}

QVHARD_API int16_t ddsSDKOffset(uint16_t dev, int16_t value, uint16_t set) {
    return DeviceExport<int16_t>(dev, 0, [&] { return qv::hard::DdsOffset(dev, value, set); });
}

QVHARD_API int16_t ddsSDKSquareDuty(uint16_t dev, int16_t value, uint16_t set) {
    return DeviceExport<int16_t>(dev, 0, [&] { return qv::hard::DdsSquareDuty(dev, value, set); });
}

QVHARD_API int16_t ddsSDKRampDuty(uint16_t dev, int16_t value, uint16_t set) {
    return DeviceExport<int16_t>(dev, 0, [&] { return qv::hard::DdsRampDuty(dev, value, set); });
}

QVHARD_API int32_t ddsSDKTrapDuty(uint16_t dev, int16_t a, int16_t b, int16_t c, uint16_t set) {
    return DeviceExport<int32_t>(dev, 0, [&] { return qv::hard::DdsTrapDuty(dev, a, b, c, set); });
}

QVHARD_API int16_t ddsSDKSetOnOff(uint16_t dev, int16_t value, uint16_t set) {
    return DeviceExport<int16_t>(dev, 0, [&] { return qv::hard::DdsOnOff(dev, value, set); });
}

QVHARD_API int16_t ddsSDKExist(uint16_t dev) {
    return DeviceExport<int16_t>(dev, qv::hard::kCapabilityFailure, [&] { return qv::hard::DdsExist(dev); });
}

QVHARD_API int32_t ddsSDKSetOptions(uint16_t dev, uint32_t option) {
    return DeviceExport<int32_t>(dev, 0, [&] { return qv::hard::DdsSetOptions(dev, option); });
}

QVHARD_API int16_t ddsSDKDownload(uint16_t dev, uint16_t number, const float* samples) {
    return DeviceExport<int16_t>(dev, 0, [&] { return qv::hard::DdsDownload(dev, number, samples); });
}

QVHARD_API int16_t ddsSDKSetBurstNum(uint16_t, uint32_t) { return 1; }

QVHARD_API double ddsSDKSetWavePhase(uint16_t, double) { return 1.0; }

}  // extern "C"
