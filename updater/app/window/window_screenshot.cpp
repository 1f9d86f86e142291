// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "window_screenshot.h"

#include <QPixmap>
#include <QString>

#include "auto_update_dialog.h"

namespace qv::updater {

int SaveWindowScreenshot(const WindowContext& context, const std::string& path)
{
    CAutoUpdateDlg dialog(context);
    const QPixmap picture = dialog.grab();
    return picture.save(QString::fromStdString(path), "PNG") ? 0 : 1;
}

}  // namespace qv::updater
