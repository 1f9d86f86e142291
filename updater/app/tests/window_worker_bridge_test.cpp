// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The worker's calls reach the window from another thread: in order, whole,
// and without the worker ever touching a widget; a device-type question waits
// for its answer and is released when the window closes.
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "qv/updater/language.h"
#include "window/auto_update_dialog.h"
#include "window/device_type_dialog.h"
#include "window/dialog_controls.h"
#include "window/dialog_workflow_view.h"
#include "window_fakes.h"

namespace qv::updater {
namespace {

using testing::AnswerNextModal;
using testing::ProcessEventsUntil;
using testing::WindowPeers;

// Each test starts a thread that calls the dialog's view as the workflow would, while the test's
// own thread plays the user interface and processes events. What the calls did is then read from
// the controls, or from the answer the thread brought back. Every thread is joined before an
// ASSERT that could leave the test, because destroying a std::thread that is still joinable ends
// the whole program.
class WorkerBridgeTest : public ::testing::Test {
protected:
    // The dialog member is constructed before SetUp runs, and its constructor stores the language
    // of its own options in g_language. English set here therefore wins, but texts already on the
    // controls are not set again.
    void SetUp() override { g_language.store(Language::English); }

    QListWidget& Log() { return *FindControl<QListWidget>(&dialog, CAutoUpdateDlg::kLogList); }

    // Declared before the dialog, which keeps references taken from this context: the peers must
    // exist first and be destroyed last.
    WindowPeers peers;
    CAutoUpdateDlg dialog{peers.Context()};
};

// An entry of two lines becomes two items, each with the entry's time.
TEST_F(WorkerBridgeTest, LinesFromAnotherThreadArriveWholeInOrderWithTheNewestSelected)
{
    constexpr int kLines = 3000;
    std::thread worker([this] {
        for (int i = 0; i < kLines; ++i)
            dialog.view().AppendLogLine("12:00:00  line " + std::to_string(i) + "\n\tcontinued");
    });
    // The wait is for the item count, not for the end of the thread, since lines can still be
    // queued once the thread has finished. 3000 entries of two lines make 6000 items.
    const bool arrived = ProcessEventsUntil([this] { return Log().count() == 2 * kLines; });
    worker.join();
    ASSERT_TRUE(arrived) << Log().count();
    for (int i = 0; i < kLines; ++i) {
        // Entry i fills rows 2i and 2i + 1, so entry 7 is in rows 14 and 15. Any swapped or torn
        // entry shifts a row and fails here.
        ASSERT_EQ(Log().item(2 * i)->text(), QStringLiteral("12:00:00  line %1").arg(i));
        ASSERT_EQ(Log().item(2 * i + 1)->text(), QStringLiteral("12:00:00  \tcontinued"));
    }
    EXPECT_EQ(Log().currentRow(), 2 * kLines - 1);
}

TEST_F(WorkerBridgeTest, ControlStateFromAnotherThreadTakesEffectOnTheWindow)
{
    std::thread worker([this] {
        dialog.view().EnableOptions(false);
        dialog.view().EnableStart(false);
    });
    // Joining before any event is processed also shows that these two calls do not wait for the
    // user-interface thread; if they did, the join would never return.
    worker.join();
    // Nothing happens before the user-interface thread runs the calls.
    EXPECT_TRUE(FindControl(&dialog, CAutoUpdateDlg::kStart)->isEnabled());
    // Start is disabled by the second call, so once that shows, the first has run too and the
    // option boxes can be checked without another wait.
    ASSERT_TRUE(ProcessEventsUntil([this] { return !FindControl(&dialog, CAutoUpdateDlg::kStart)->isEnabled(); }));
    for (const int id : {CAutoUpdateDlg::kForceArm, CAutoUpdateDlg::kForceFpga, CAutoUpdateDlg::kBatchMode,
                         CAutoUpdateDlg::kLocalFiles, CAutoUpdateDlg::kRescue})
        EXPECT_FALSE(FindControl(&dialog, id)->isEnabled()) << id;
}

TEST_F(WorkerBridgeTest, TheDeviceTypeQuestionWaitsForItsAnswer)
{
    struct Case {
        const char* name;
        std::function<void(CDeviceTypeDlg*)> answer;
        DeviceTypeAnswer expected;
    };
    // Control 1 is the OK button. A choice counts only if OK accepts it, so Device_B followed by a
    // close gives NotAnswered.
    const Case cases[] = {
        {"OK untouched", [](CDeviceTypeDlg* q) { FindControl<QPushButton>(q, 1)->click(); },
         DeviceTypeAnswer::DeviceA},
        {"Device_B",
         [](CDeviceTypeDlg* q) {
             FindControl<QRadioButton>(q, CDeviceTypeDlg::kDeviceB)->click();
             FindControl<QPushButton>(q, 1)->click();
         },
         DeviceTypeAnswer::DeviceB},
        {"Device_B then Device_A",
         [](CDeviceTypeDlg* q) {
             FindControl<QRadioButton>(q, CDeviceTypeDlg::kDeviceB)->click();
             FindControl<QRadioButton>(q, CDeviceTypeDlg::kDeviceA)->click();
             FindControl<QPushButton>(q, 1)->click();
         },
         DeviceTypeAnswer::DeviceA},
        {"closed", [](CDeviceTypeDlg* q) { q->close(); }, DeviceTypeAnswer::NotAnswered},
        {"Device_B, then closed",
         [](CDeviceTypeDlg* q) {
             FindControl<QRadioButton>(q, CDeviceTypeDlg::kDeviceB)->click();
             q->close();
         },
         DeviceTypeAnswer::NotAnswered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> returned{false};
        // Both flags begin with the failing value, so a question that never appears cannot pass
        // the checks below.
        bool returnedBeforeAnswer = true;
        bool startedWithDeviceA = false;
        // Set up before the worker starts, so that the question cannot appear with nothing ready
        // to answer it.
        const auto watch = AnswerNextModal<CDeviceTypeDlg>([&](CDeviceTypeDlg* question) {
            returnedBeforeAnswer = returned.load();
            startedWithDeviceA = FindControl<QRadioButton>(question, CDeviceTypeDlg::kDeviceA)->isChecked();
            c.answer(question);
        });
        DeviceTypeAnswer answer = DeviceTypeAnswer::NotAnswered;
        std::thread worker([&] {
            // A plain variable is enough for the answer: it is read only after the join, which
            // orders this write before the read.
            answer = dialog.view().AskDeviceType();
            returned = true;
        });
        const bool done = ProcessEventsUntil([&] { return returned.load(); });
        worker.join();
        ASSERT_TRUE(done);
        EXPECT_FALSE(returnedBeforeAnswer);
        EXPECT_TRUE(startedWithDeviceA);
        EXPECT_EQ(answer, c.expected);
    }
}

TEST_F(WorkerBridgeTest, ClosingTheWindowReleasesAWaitingQuestionAndDropsLaterCalls)
{
    auto& view = dynamic_cast<DialogWorkflowView&>(dialog.view());
    std::atomic<bool> posted{false};
    // A direct connection runs the slot on the emitting thread. A queued one would need this
    // thread's event loop, which does not run during the spin below, so the spin would never end.
    QObject::connect(&view, &DialogWorkflowView::callsWaiting, &view, [&] { posted = true; }, Qt::DirectConnection);

    // Starts as a value the test does not expect, so NotAnswered can come only from the released
    // call. DeviceB would mark a wrong second answer.
    DeviceTypeAnswer answer = DeviceTypeAnswer::DeviceA;
    std::thread worker([&] {
        answer = view.AskDeviceType();
        // After the window has closed: neither waits nor reaches the list.
        view.AppendLogLine("12:00:00  too late");
        if (view.AskDeviceType() != DeviceTypeAnswer::NotAnswered)
            answer = DeviceTypeAnswer::DeviceB;
    });
    while (!posted)
        std::this_thread::yield();
    // The question is queued but the user-interface thread never shows it.
    EXPECT_TRUE(dialog.EndWorker());
    worker.join();
    EXPECT_EQ(answer, DeviceTypeAnswer::NotAnswered);
    // Processed after the join, so that a late line still in the queue would reach the list before
    // it is counted.
    QApplication::processEvents();
    EXPECT_EQ(Log().count(), 0);
}

}  // namespace
}  // namespace qv::updater
