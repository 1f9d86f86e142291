// The instrument's multimeter: function selection and one reading (group 1).
#pragma once

#include <cstdint>

namespace qv::hard {

std::int32_t SetDmmType(std::uint16_t dev, std::uint16_t function);
std::int32_t GetDmmData(std::uint16_t dev, double* value, std::int16_t* function, std::int16_t* overRange);

}  // namespace qv::hard
