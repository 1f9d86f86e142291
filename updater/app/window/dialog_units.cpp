// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "dialog_units.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>

#include <cstdint>

namespace qv::updater {
namespace {

// value * numerator / denominator rounded to nearest, halves away from zero.
int ScaleRounded(int value, int numerator, int denominator)
{
    // Widened to 64 bits first, so the product of two ints cannot overflow.
    const std::int64_t product = std::int64_t{value} * numerator;
    const std::int64_t half = denominator / 2;
    // Integer division truncates toward zero, so a negative product is negated, rounded and
    // negated back. For -3 * 6 / 4 the product is -18, and (18 + 2) / 4 = 5 gives -5 for the exact
    // -4.5.
    const std::int64_t scaled = product >= 0 ? (product + half) / denominator : -((-product + half) / denominator);
    return static_cast<int>(scaled);
}

}  // namespace

DialogBaseUnits BaseUnitsFromMeasures(int alphabetWidth, int fontHeight)
{
    constexpr int kLetters = 52;
    // Adding half the divisor, 26, turns truncation into rounding: a width of 338 is 6.5 per
    // letter, and 364 / 52 gives 7.
    return DialogBaseUnits{(alphabetWidth + kLetters / 2) / kLetters, fontHeight};
}

DialogBaseUnits BaseUnitsOf(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int alphabetWidth =
        metrics.horizontalAdvance(QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    return BaseUnitsFromMeasures(alphabetWidth, metrics.height());
}

int HorizontalPixels(int dialogUnits, DialogBaseUnits base)
{
    return ScaleRounded(dialogUnits, base.x, 4);
}

int VerticalPixels(int dialogUnits, DialogBaseUnits base)
{
    return ScaleRounded(dialogUnits, base.y, 8);
}

QRect ToPixels(DialogRect rect, DialogBaseUnits base)
{
    // Position and size round separately, so an edge can miss the rounded sum by a pixel: with
    // base.x 5, x 1 and width 1 end at 2, while 2 units make 3.
    return QRect(HorizontalPixels(rect.x, base), VerticalPixels(rect.y, base), HorizontalPixels(rect.width, base),
                 VerticalPixels(rect.height, base));
}

}  // namespace qv::updater
