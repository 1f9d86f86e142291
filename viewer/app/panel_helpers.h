// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Small helpers the panels share: combo boxes whose items carry the
// instrument's codes, shown without echoing a change back as a request, and
// values in engineering units.
#pragma once

#include <QComboBox>
#include <QSignalBlocker>
#include <QString>

#include "qv/client/engineering_value.h"

namespace qvscope {

inline void SelectData(QComboBox* box, int code) {
    // Read-backs come with every frame and seldom change; findData searches the model.
    if (box->currentIndex() >= 0 && box->currentData() == QVariant(code)) return;
    const QSignalBlocker block(box);
    const int index = box->findData(code);
    if (index >= 0) box->setCurrentIndex(index);
}

inline QString EngText(double value, const char* unit) {
    return QString::fromStdString(qv::client::FormatEngineering(value, unit, 4));
}

}  // namespace qvscope
