// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// qvctl is a command line over the client library: inside qvctl the
// client's names (Instrument, Capture, ScopeSettings ...) read as qvctl's own.
#pragma once

namespace qv::client {}

namespace qvctl {
using namespace qv::client;
}  // namespace qvctl
