// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// libsigrokdecode 0.5.3's Decoder.has_channel() hands Python a reference to
// True or False that it never took, so each call costs Py_True or Py_False
// one reference for good (uart and spi ask it about their lines whenever a
// session starts them). Python 3.11 aborts when either count reaches zero ("bool_dealloc:
// deallocating True or False"): about ninety sessions after start-up. Around
// each session the counts are read and what the session took is given back.
#pragma once

#include <cstddef>

namespace qv::decode::detail {

class PythonBoolReferences {
public:
    // Reads the counts. Call on the libsigrokdecode thread with no session
    // running (no decoder thread of the library touches Python then).
    PythonBoolReferences();

    // Gives Py_True and Py_False back what they lost since the constructor,
    // under the same conditions. A count that rose is left alone; one that
    // fell only because some unrelated object holding True went away gets a
    // reference too many, which costs nothing: True and False are never freed.
    void Restore() const;

private:
    std::ptrdiff_t trueCount_;
    std::ptrdiff_t falseCount_;
};

}  // namespace qv::decode::detail
