// The signal generator: settings with slot caches, presence, option and the
// arbitrary waveform. A set returns the cached value it replaced, a query the
// value read; a failure returns 0 and leaves the cache alone.
#pragma once

#include <cstdint>

namespace qv::hard {

std::int16_t DdsWaveType(std::uint16_t dev, std::int16_t value, std::uint16_t set);
std::uint32_t DdsFrequency(std::uint16_t dev, std::uint32_t value, std::uint16_t set);
std::int16_t DdsAmplitude(std::uint16_t dev, std::int16_t value, std::uint16_t set);
std::int16_t DdsOffset(std::uint16_t dev, std::int16_t value, std::uint16_t set);
std::int16_t DdsSquareDuty(std::uint16_t dev, std::int16_t value, std::uint16_t set);
std::int16_t DdsRampDuty(std::uint16_t dev, std::int16_t value, std::uint16_t set);
std::int32_t DdsTrapDuty(std::uint16_t dev, std::int16_t a, std::int16_t b, std::int16_t c, std::uint16_t set);
std::int16_t DdsOnOff(std::uint16_t dev, std::int16_t value, std::uint16_t set);
std::int16_t DdsExist(std::uint16_t dev);
std::int32_t DdsSetOptions(std::uint16_t dev, std::uint32_t option);
std::int16_t DdsDownload(std::uint16_t dev, std::uint16_t number, const float* samples);

}  // namespace qv::hard
