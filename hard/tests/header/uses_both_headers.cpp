// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Both headers in one C++ host: their names do not collide.
#include <QVHardDll.h>
#include <QVSoftDll.h>

static_assert(QV_SF_SLOPE_RISING == QV_SLOPE_RISING && QV_SF_SLOPE_FALLING == QV_SLOPE_FALLING,
              "the two libraries read a slope code alike");
static_assert(QV_SF_WINDOW_POINTS > QV_FRAME_LENGTH, "a frame fits the interpolation window");
