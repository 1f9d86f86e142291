// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "acquisition_state_text.h"

#include <QCoreApplication>

namespace qvscope {

// A bench scope's short words, in the window's translation context.
QString AcquisitionStateText(AcquisitionState state) {
    // Picks the English label for a state and translates it when called. QT_TRANSLATE_NOOP only
    // marks each literal for the catalogue; the lookup happens once, in the return below. Both
    // must name the same context, or the lookup misses and the English word is shown in every
    // language.
    const char* text = "";
    // There is no default, so a compiler that checks enum switches can point out a state added
    // without a label.
    switch (state) {
        case AcquisitionState::kOffline: text = QT_TRANSLATE_NOOP("qvscope::MainWindow", "Offline"); break;
        case AcquisitionState::kStop: text = QT_TRANSLATE_NOOP("qvscope::MainWindow", "Stop"); break;
        case AcquisitionState::kRun: text = QT_TRANSLATE_NOOP("qvscope::MainWindow", "Run"); break;
        case AcquisitionState::kTriggered: text = QT_TRANSLATE_NOOP("qvscope::MainWindow", "Trig'd"); break;
        case AcquisitionState::kAuto: text = QT_TRANSLATE_NOOP("qvscope::MainWindow", "Auto"); break;
        case AcquisitionState::kWait: text = QT_TRANSLATE_NOOP("qvscope::MainWindow", "Wait"); break;
        case AcquisitionState::kSingleArmed: text = QT_TRANSLATE_NOOP("qvscope::MainWindow", "Single: armed"); break;
        case AcquisitionState::kSingleDone: text = QT_TRANSLATE_NOOP("qvscope::MainWindow", "Single: done"); break;
    }
    return QCoreApplication::translate("qvscope::MainWindow", text);
}

}  // namespace qvscope
