#include "capture.h"
#include "interpolate.h"
#include "qv/common/sinc.h"

namespace qv::soft {

void interpolate_sinc(const std::uint16_t* src, std::uint16_t* dst, const CaptureControl& ctl, double x,
                      const double* table) {
    common::SincTaps taps;
    taps.assign(table, common::sinc_row_count(x));
    common::sinc_interpolate<std::uint16_t>(src, ctl.recordLength, dst, kWindow, x, trigger_fraction(ctl), taps);
}

}  // namespace qv::soft
