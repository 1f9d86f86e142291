// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace qvscope {
namespace {

// The one catalogue of ours the application holds, found again by its name.
constexpr const char* kCatalogueName = "qvscopeCatalogue";

QString LanguageOf(const QString& choice) {
    if (choice == "system" || choice.isEmpty()) return QLocale::system().name().startsWith("zh") ? "zh_CN" : "en";
    return choice == "zh_CN" ? "zh_CN" : "en";
}

}  // namespace

QString InstallTranslation(QCoreApplication& application, const QString& choice) {
    const QString language = LanguageOf(choice);
    QTranslator* loaded = application.findChild<QTranslator*>(kCatalogueName, Qt::FindDirectChildrenOnly);
    if (loaded != nullptr && loaded->language() == language) return language;
    // A translator takes itself out of the application when it goes.
    delete loaded;
    if (language == "en") return language;
    auto* translator = new QTranslator(&application);
    translator->setObjectName(kCatalogueName);
    if (!translator->load(":/i18n/qvscope_zh_CN.qm")) {
        delete translator;
        return "en";
    }
    application.installTranslator(translator);
    return language;
}

}  // namespace qvscope
