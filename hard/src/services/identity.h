// Identity, versions and modes of an instrument (system group).
#pragma once

#include <cstdint>

#include "qv/platform/clock.h"

namespace qv::hard {

std::int16_t WorkType(std::uint16_t dev, std::int16_t type, std::uint16_t set);
std::int16_t GetStmId(std::uint16_t dev, char* text);
std::int16_t DeviceName(std::uint16_t dev, char* text, std::uint32_t mode);
std::int16_t SetButtonTest(std::uint16_t dev, std::uint32_t mode, std::uint8_t* keys);
std::int16_t IsAutomotive(std::uint16_t dev);
std::int16_t DeviceSerial(std::uint16_t dev, char* text, std::uint32_t mode);
std::int32_t GetArmVersion(std::uint16_t dev, char* text);
// Waits kFactorySettleMs through `wait` before reading the settings back.
std::int16_t FactorySetup(std::uint16_t dev, platform::SleepFunction wait = platform::SleepMs);
std::int16_t GetFpgaVersion(std::uint16_t dev, std::int16_t* version);
std::int16_t WriteBanner(std::uint16_t dev, std::int16_t line, const char* text);
std::int16_t ClearBuffer(std::uint16_t dev);

inline constexpr std::uint32_t kFactorySettleMs = 3000;
inline constexpr std::uint16_t kClearBufferTimeoutMs = 200;
inline constexpr std::int16_t kCapabilityFailure = -12;

}  // namespace qv::hard
