// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "window/dialog_units.h"

namespace qv::updater {
namespace {

TEST(DialogUnits, BaseUnitsAreTheRoundedAverageLetterWidthAndTheFontHeight)
{
    struct Case {
        int alphabetWidth;
        int fontHeight;
        DialogBaseUnits expected;
    };
    const Case cases[] = {
        {312, 12, {6, 12}},  // 6 px per letter exactly
        {337, 13, {6, 13}},  // 6.48: down
        {338, 13, {7, 13}},  // 6.5: up
        {415, 16, {8, 16}},
        {0, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        const DialogBaseUnits base = BaseUnitsFromMeasures(c.alphabetWidth, c.fontHeight);
        EXPECT_EQ(base.x, c.expected.x) << c.alphabetWidth;
        EXPECT_EQ(base.y, c.expected.y) << c.fontHeight;
    }
}

TEST(DialogUnits, RectanglesScaleByAQuarterAcrossAndAnEighthDownRoundedToNearest)
{
    struct Case {
        DialogRect rect;
        DialogBaseUnits base;
        QRect expected;
    };
    const Case cases[] = {
        // The classic 50 x 14 push button of an 8-point dialog font: 75 x 23.
        {{7, 7, 50, 14}, {6, 13}, QRect(11, 11, 75, 23)},     // 10.5 -> 11, 11.375 -> 11, 22.75 -> 23
        {{0, 0, 454, 296}, {6, 12}, QRect(0, 0, 681, 444)},
        {{0, 0, 454, 296}, {8, 16}, QRect(0, 0, 908, 592)},
        {{1, 1, 3, 3}, {6, 12}, QRect(2, 2, 5, 5)},           // 1.5 -> 2, 4.5 -> 5
        {{-3, -3, 0, 0}, {6, 12}, QRect(-5, -5, 0, 0)},       // halves away from zero
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToPixels(c.rect, c.base), c.expected)
            << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height;
    }
}

}  // namespace
}  // namespace qv::updater
