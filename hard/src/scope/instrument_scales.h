// Fixed-point factors between the instrument's 0..200 scale, the sample scale
// 0..255 and the horizontal position in 1/300 of a frame. The instrument keeps
// them in single precision; products are formed in double so the results are
// reproducible bit for bit. Both the setting commands and the settings
// read-back use them.
#pragma once

namespace qv::hard {

inline constexpr double kC0784 = static_cast<double>(0.78431374f);
inline constexpr double kC1275 = static_cast<double>(1.275f);
inline constexpr double kC1300 = static_cast<double>(0.0033333334f);

}  // namespace qv::hard
