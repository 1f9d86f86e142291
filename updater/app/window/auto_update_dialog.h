// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The updater's main window: the option boxes, Start and Stop, the ReadMe
// texts, the language buttons and the log of the update run. It is a thin
// view: the workflow runs on the UpdateWorker it owns, and reaches the window
// only through DialogWorkflowView.
#pragma once

#include <QDialog>

#include <memory>
#include <optional>
#include <string>

#include "qv/updater/update_worker.h"
#include "window_context.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace qv::updater {

class DialogWorkflowView;

class CAutoUpdateDlg : public QDialog {
    Q_OBJECT

public:
    // The numbered controls; each carries its number as its object name.
    enum ControlId : int {
        kLogList = 1002,
        kStart = 1003,
        kBatchMode = 1004,
        kLocalFiles = 1005,
        kForceArm = 1006,
        kForceFpga = 1007,
        kStop = 1008,
        kDfuDriver = 1009,
        kRescue = 1011,
        kReadMeStart = 1014,
        kReadMeBatch = 1015,
        kReadMeLocalFiles = 1016,
        kReadMeDriver = 1017,
        kEnglish = 1018,
        kChinese = 1019,
    };

    // Sets the language and the option boxes from `context.options` and
    // creates the worker, which waits for Start.
    explicit CAutoUpdateDlg(const WindowContext& context, QWidget* parent = nullptr);
    // Ends the worker if EndWorker has not. Should a step still be in
    // progress, its view is left alive rather than pulled from under it; the
    // owner is expected to have left the process already.
    ~CAutoUpdateDlg() override;

    // Adds a finished log line at the end of the log, selects it and scrolls
    // it into view. Line feeds and tabs stay in the entry.
    void AppendLog(const QString& line);
    // Force update Arm, Force update FPGA, Batch mode, Local files, Rescue.
    void EnableOptions(bool enabled);
    void EnableStart(bool enabled);
    // The texts of the numbered controls in the language of g_language.
    void ApplyLanguage();
    // Asks which kind of instrument waits in DFU mode, modally.
    DeviceTypeAnswer AskDeviceType();

    // No further step runs; a pending device-type question is answered
    // NotAnswered. True when the worker was waiting and has been joined;
    // false when a step is in progress: the caller must then leave the
    // process at once (std::_Exit) instead of destroying anything it uses.
    bool EndWorker();

    // The view the worker talks to (tests call it from their own threads).
    WorkflowView& view();
    UpdateWorker& worker();

private:
    void OnRescue(bool checked);
    void OnStart();
    void OnStop();
    void InstallDfuDriver();
    void OnEnglish();
    void OnChinese();
    // Hands the four boxes the workflow reads to the view's copy.
    void MirrorOptions();

    Shell& shell_;
    const std::string installDirectory_;

    QListWidget* log_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QCheckBox* batchMode_ = nullptr;
    QCheckBox* localFiles_ = nullptr;
    QCheckBox* forceArm_ = nullptr;
    QCheckBox* forceFpga_ = nullptr;
    QCheckBox* rescue_ = nullptr;
    QRadioButton* english_ = nullptr;
    QRadioButton* chinese_ = nullptr;

    // Declared before the worker, so that the worker goes first.
    std::unique_ptr<DialogWorkflowView> view_;
    std::unique_ptr<UpdateWorker> worker_;
    std::optional<bool> workerEnded_;
};

}  // namespace qv::updater
