// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The items a decoder's annotations stand for. The classes and texts are
// those of the uart, i2c and spi decoders of libsigrokdecode, run with hex
// data (UART) and 7-bit addresses (I2C); SPI's data line is their MOSI.
#pragma once

#include <vector>

#include "qv/decode/decode_config.h"
#include "qv/decode/decoded_item.h"

namespace qv::decode {

std::vector<DecodedItem> ItemsFromAnnotations(Protocol protocol, const std::vector<Annotation>& annotations);

// The texts of the UART decoder's data annotations as a reader wants them in
// the rows: the character where it is printable, with its hex ("0x48 'H'",
// "'H'", "H"), else the hex alone ("0x0A", "0A"). Other annotations stay.
void ShowUartCharacters(std::vector<Annotation>& annotations);

}  // namespace qv::decode
