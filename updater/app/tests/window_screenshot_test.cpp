// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <QImage>

#include <gtest/gtest.h>

#include "window/auto_update_dialog.h"
#include "window/window_screenshot.h"
#include "window_fakes.h"

namespace qv::updater {
namespace {

// Checks that SaveWindowScreenshot writes a picture of the main dialog, and that its result tells
// success, 0, from failure, 1.
TEST(WindowScreenshot, WritesThePictureOfTheWindowAsItOpens)
{
    testing::WindowPeers peers;
    // A dialog built from the same context and dropped at once supplies the expected size.
    const QSize windowSize = CAutoUpdateDlg(peers.Context()).size();
    const QString path = peers.firmwareDir.filePath(QStringLiteral("window.png"));

    ASSERT_EQ(SaveWindowScreenshot(peers.Context(), path.toStdString()), 0);
    const QImage picture(path);
    EXPECT_EQ(picture.size(), windowSize);
    // Not a blank page: the controls are drawn.
    int distinct = 0;
    // The corner pixel counts as background; taking every third row and column samples about one
    // pixel in nine.
    const QRgb background = picture.pixel(0, 0);
    for (int y = 0; y < picture.height(); y += 3)
        for (int x = 0; x < picture.width(); x += 3)
            distinct += picture.pixel(x, y) != background;
    EXPECT_GT(distinct, 100);
}

TEST(WindowScreenshot, FailsWhenTheFileCannotBeWritten)
{
    testing::WindowPeers peers;
    // The parent folder does not exist, so the file cannot be created.
    const QString path = peers.firmwareDir.filePath(QStringLiteral("no-such-folder/window.png"));
    EXPECT_EQ(SaveWindowScreenshot(peers.Context(), path.toStdString()), 1);
}

}  // namespace
}  // namespace qv::updater
