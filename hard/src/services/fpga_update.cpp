#include "services/fpga_update.h"

#include "QVHardDll.h"
#include "services/command.h"
#include "services/fpga_codec.h"

namespace qv::hard {

std::int16_t UpdateFpga(std::uint16_t dev, const std::uint8_t* data, std::uint32_t taggedLength,
                        platform::SleepFunction wait) {
    if (!fpga::GuardMatches(taggedLength, QV_FPGA_UPDATE_GUARD)) return 0;
    const std::uint32_t length = fpga::Length(taggedLength);
    if (data == nullptr && length != 0) return 0;

    Request first = fpga::EncodePrepareFirst();
    if (!SendCommand(dev, first)) return 0;
    Request second = fpga::EncodePrepareSecond();
    if (!SendCommand(dev, second)) return 0;
    wait(fpga::kSettleMs);

    const std::uint32_t count = fpga::PacketCount(length);
    for (std::uint32_t i = 0; i < count; ++i) {
        Request packet = fpga::EncodePacket(data, length, i);
        if (!SendCommand(dev, packet)) return 0;
    }
    return 1;
}

}  // namespace qv::hard
