// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace qvscope {

QString InstallTranslation(QCoreApplication& application, const QString& choice) {
    const QString language =
        choice == "system" || choice.isEmpty() ? (QLocale::system().name().startsWith("zh") ? "zh_CN" : "en") : choice;
    if (language != "zh_CN") return "en";
    auto* translator = new QTranslator(&application);
    if (!translator->load(":/i18n/qvscope_zh_CN.qm")) {
        delete translator;
        return "en";
    }
    application.installTranslator(translator);
    return language;
}

}  // namespace qvscope
