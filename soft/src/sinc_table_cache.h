// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The pipeline's sin(x)/x tables, one per factor, built on first use and kept for the
// process. The correctly rounded sine makes a table cost more than a fill (about 0.8 ms
// at x = 125), and the pipeline meets only the few factors of the factor table.
#pragma once

namespace qv::soft {

// The row-major table of fill_sinc_table for `x` (x > 1). Never freed; safe to call from
// several threads at once.
const double* cached_sinc_table(double x);

}  // namespace qv::soft
