// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "dialog_workflow_view.h"

#include <QString>
#include <QThread>

#include "auto_update_dialog.h"

namespace qv::updater {
namespace {

// The four boxes packed into one word, so the worker reads them as one
// consistent snapshot.
enum OptionBit : unsigned { kBatchBit = 1u, kLocalBit = 2u, kForceArmBit = 4u, kForceFpgaBit = 8u };

}  // namespace

DialogWorkflowView::DialogWorkflowView(CAutoUpdateDlg& dialog, std::FILE* echo) : dialog_(dialog), echo_(echo)
{
    connect(this, &DialogWorkflowView::callsWaiting, this, &DialogWorkflowView::RunWaitingCalls,
            Qt::QueuedConnection);
}

void DialogWorkflowView::MirrorOptions(const OptionBoxes& boxes)
{
    const unsigned bits = (boxes.batchMode ? kBatchBit : 0u) | (boxes.localFiles ? kLocalBit : 0u) |
                          (boxes.forceArm ? kForceArmBit : 0u) | (boxes.forceFpga ? kForceFpgaBit : 0u);
    options_.store(bits, std::memory_order_relaxed);
}

void DialogWorkflowView::Detach()
{
    std::lock_guard lock(mutex_);
    detached_ = true;
    waiting_.clear();
    answered_.notify_all();
}

// An entry of several lines (the DFU engine's status report, its success
// text framed by line feeds) becomes an item per line, each with the entry's
// time: no item looks empty or hides its text below a line break.
void DialogWorkflowView::AppendLogLine(const std::string& line)
{
    std::vector<std::string> lines = DisplayLines(line);
    if (echo_ != nullptr) {
        // One write per entry, so lines from the worker never interleave.
        std::string text;
        for (const std::string& shown : lines) text.append(shown).push_back('\n');
        std::fwrite(text.data(), 1, text.size(), echo_);
        std::fflush(echo_);
    }
    Post([lines = std::move(lines)](CAutoUpdateDlg& dialog) {
        for (const std::string& shown : lines) dialog.AppendLog(QString::fromStdString(shown));
    });
}

OptionBoxes DialogWorkflowView::Options()
{
    const unsigned bits = options_.load(std::memory_order_relaxed);
    OptionBoxes boxes;
    boxes.batchMode = (bits & kBatchBit) != 0;
    boxes.localFiles = (bits & kLocalBit) != 0;
    boxes.forceArm = (bits & kForceArmBit) != 0;
    boxes.forceFpga = (bits & kForceFpgaBit) != 0;
    return boxes;
}

void DialogWorkflowView::EnableOptions(bool enabled)
{
    Post([enabled](CAutoUpdateDlg& dialog) { dialog.EnableOptions(enabled); });
}

void DialogWorkflowView::EnableStart(bool enabled)
{
    Post([enabled](CAutoUpdateDlg& dialog) { dialog.EnableStart(enabled); });
}

DeviceTypeAnswer DialogWorkflowView::AskDeviceType()
{
    if (QThread::currentThread() == thread()) {
        // Already on the user-interface thread: waiting here would block the
        // very thread that has to answer.
        {
            std::lock_guard lock(mutex_);
            if (detached_)
                return DeviceTypeAnswer::NotAnswered;
        }
        return dialog_.AskDeviceType();
    }

    std::unique_lock lock(mutex_);
    if (detached_)
        return DeviceTypeAnswer::NotAnswered;
    answer_.reset();
    PostLocked([this](CAutoUpdateDlg& dialog) { Answer(dialog.AskDeviceType()); });
    answered_.wait(lock, [this] { return detached_ || answer_.has_value(); });
    return answer_.value_or(DeviceTypeAnswer::NotAnswered);
}

void DialogWorkflowView::WorkflowPaused(PauseReason)
{
    // The worker has already re-enabled Start and the options itself; Stop
    // keeps the visibility that Start gave it.
}

void DialogWorkflowView::Answer(DeviceTypeAnswer answer)
{
    std::lock_guard lock(mutex_);
    answer_ = answer;
    answered_.notify_all();
}

void DialogWorkflowView::PostLocked(DialogCall call)
{
    if (detached_)
        return;
    const bool wasEmpty = waiting_.empty();
    waiting_.push_back(std::move(call));
    // One wake-up serves every call queued until the user-interface thread
    // takes the queue, so a chatty worker does not flood the event loop.
    if (wasEmpty)
        emit callsWaiting();
}

void DialogWorkflowView::Post(DialogCall call)
{
    std::lock_guard lock(mutex_);
    PostLocked(std::move(call));
}

void DialogWorkflowView::RunWaitingCalls()
{
    std::vector<DialogCall> calls;
    {
        std::lock_guard lock(mutex_);
        calls.swap(waiting_);
    }
    for (DialogCall& call : calls) {
        {
            // A call may open a modal dialog and run events meanwhile; if the
            // window was closed in between, the rest is dropped.
            std::lock_guard lock(mutex_);
            if (detached_)
                return;
        }
        call(dialog_);
    }
}

}  // namespace qv::updater
