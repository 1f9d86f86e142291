// The one road from every export to an instrument.
//
// A command is: build the request in a zeroed 64-byte buffer, SendRequest, and
// for a query ReadReply (capacity 64). The slot's connectionType picks the
// transport: USB (0) or the slot's TcpLink (anything else).
//
// Results (callers treat 0 or less as failure):
//   SendRequest  USB: bytes written (> 0); 0 when a chunk fails or length is 0;
//                     -5 when the device cannot be opened.
//                TCP: 1 handed to the socket; 0 on failure or when the link is
//                     not set up (then nothing is sent and bytes[0] is kept).
//                     Over TCP bytes[0] becomes 0x55.
//   ReadReply    USB: like SendRequest.  TCP: bytes received, or 0.
// An index outside 0..31 gives 0 and touches nothing.
#pragma once

#include <cstdint>

namespace qv::hard {

std::int32_t SendRequest(std::uint16_t dev, std::uint8_t* bytes, std::uint32_t length);
std::int32_t ReadReply(std::uint16_t dev, std::uint8_t* buffer, std::uint32_t capacity);

}  // namespace qv::hard
