// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
/* The named values the examples use that QVHardDll.h is about to name itself.
 * Each is defined here only while the library's header lacks it; this file
 * goes away once QVHardDll.h has them all, and the examples then include
 * nothing but QVHardDll.h, QVSoftDll.h and the C library. */
#ifndef QV_EXAMPLE_NAMES_H
#define QV_EXAMPLE_NAMES_H

#include <QVHardDll.h>

#ifndef QV_TIME_INDEX_MAX
#define QV_TIME_INDEX_MAX 31
#endif
#ifndef QV_VOLTS_INDEX_MAX
#define QV_VOLTS_INDEX_MAX 10
#endif

#ifndef QV_DMM_DC_VOLTAGE
#define QV_DMM_DC_VOLTAGE 0
#endif
#ifndef QV_DMM_AC_VOLTAGE
#define QV_DMM_AC_VOLTAGE 1
#endif
#ifndef QV_DMM_DC_CURRENT
#define QV_DMM_DC_CURRENT 2
#endif
#ifndef QV_DMM_AC_CURRENT
#define QV_DMM_AC_CURRENT 3
#endif
#ifndef QV_DMM_RESISTANCE
#define QV_DMM_RESISTANCE 4
#endif
#ifndef QV_DMM_CAPACITANCE
#define QV_DMM_CAPACITANCE 5
#endif
#ifndef QV_DMM_DIODE
#define QV_DMM_DIODE 6
#endif
#ifndef QV_DMM_CONTINUITY
#define QV_DMM_CONTINUITY 7
#endif
#ifndef QV_DMM_FREQUENCY
#define QV_DMM_FREQUENCY 8
#endif
#ifndef QV_DMM_DUTY
#define QV_DMM_DUTY 9
#endif
#ifndef QV_DMM_TEMPERATURE
#define QV_DMM_TEMPERATURE 10
#endif

#ifndef QV_WAVE_SQUARE
#define QV_WAVE_SQUARE 1
#endif

#ifndef QV_MEASURE_PEAK_TO_PEAK
#define QV_MEASURE_PEAK_TO_PEAK 0
#endif
#ifndef QV_MEASURE_FREQUENCY
#define QV_MEASURE_FREQUENCY 1
#endif
#ifndef QV_MEASURE_MAXIMUM
#define QV_MEASURE_MAXIMUM 2
#endif
#ifndef QV_MEASURE_MINIMUM
#define QV_MEASURE_MINIMUM 3
#endif
#ifndef QV_MEASURE_PERIOD
#define QV_MEASURE_PERIOD 4
#endif
#ifndef QV_MEASURE_RMS
#define QV_MEASURE_RMS 10
#endif
#ifndef QV_MEASURE_ALL_ITEMS
#define QV_MEASURE_ALL_ITEMS 0x1FFFu
#endif

#endif
