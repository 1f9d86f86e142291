// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The main dialog as the workflow sees it. The worker calls it on its own
// thread; every call becomes a value in a locked queue that the user-interface
// thread empties, woken by a queued signal, so widgets are only ever touched
// there and the window never waits for the worker.
#pragma once

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "qv/updater/workflow_view.h"

namespace qv::updater {

class CAutoUpdateDlg;

class DialogWorkflowView : public QObject, public WorkflowView {
    Q_OBJECT

public:
    // Lives on the dialog's (user-interface) thread. Log lines are also
    // written to `echo` when it is given.
    explicit DialogWorkflowView(CAutoUpdateDlg& dialog, std::FILE* echo = nullptr);

    // User-interface thread: the four option boxes as they are checked now;
    // the worker reads this copy instead of the widgets.
    void MirrorOptions(const OptionBoxes& boxes);
    // User-interface thread, when the window closes: calls that have not run
    // are dropped, a pending device-type question is answered NotAnswered at
    // once, and later calls do nothing.
    void Detach();

    // Worker thread.
    void AppendLogLine(const std::string& line) override;
    OptionBoxes Options() override;
    void EnableOptions(bool enabled) override;
    void EnableStart(bool enabled) override;
    // Shows the question on the user-interface thread and waits for it there.
    DeviceTypeAnswer AskDeviceType() override;
    void WorkflowPaused(PauseReason reason) override;

signals:
    // The queue went from empty to non-empty.
    void callsWaiting();

private:
    using DialogCall = std::function<void(CAutoUpdateDlg&)>;

    // Caller holds mutex_.
    void PostLocked(DialogCall call);
    void Post(DialogCall call);
    void RunWaitingCalls();
    void Answer(DeviceTypeAnswer answer);

    CAutoUpdateDlg& dialog_;
    std::FILE* echo_;
    std::mutex mutex_;
    std::vector<DialogCall> waiting_;
    bool detached_ = false;
    std::condition_variable answered_;
    std::optional<DeviceTypeAnswer> answer_;
    std::atomic<unsigned> options_{0};
};

}  // namespace qv::updater
