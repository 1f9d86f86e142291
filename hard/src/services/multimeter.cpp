#include "services/multimeter.h"

#include "services/command.h"
#include "services/dmm_codec.h"

namespace qv::hard {

std::int32_t SetDmmType(std::uint16_t dev, std::uint16_t function) {
    Request r = dmm::EncodeSelect(function);
    return SendCommand(dev, r) ? 1 : 0;
}

std::int32_t GetDmmData(std::uint16_t dev, double* value, std::int16_t* function, std::int16_t* overRange) {
    if (value == nullptr || function == nullptr || overRange == nullptr) return 0;
    Request r = dmm::EncodeReadingQuery();
    Reply reply;
    if (!QueryCommand(dev, r, reply, dmm::kReadingMinReply)) return 0;
    const dmm::Reading reading = dmm::DecodeReading(reply);
    *function = reading.function;
    *overRange = reading.overRange;
    *value = reading.value;
    return 1;
}

}  // namespace qv::hard
