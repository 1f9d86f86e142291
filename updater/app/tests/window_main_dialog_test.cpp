// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "qv/updater/language.h"
#include "window/auto_update_dialog.h"
#include "window/dialog_controls.h"
#include "window/dialog_workflow_view.h"
#include "window_fakes.h"

namespace qv::updater {
namespace {

using testing::AnswerNextModal;
using testing::ProcessEventsUntil;
using testing::WindowPeers;
using Dlg = CAutoUpdateDlg;

// Drives the main dialog with button clicks and checks its texts, control states, log entries and
// the requests that reach the recorded desktop. A worker carries out the workflow, so a test
// clicks, then processes events until the dialog shows the awaited state; only then does it
// compare. Holding the fake instrument before Start freezes a run inside a connection attempt, and
// releasing it lets the run go on. The language is one global value shared by all the tests, which
// is why the fixture sets it before and after each of them.
struct ControlTexts {
    int id;
    const char* english;
    const char* chinese;
};
// The texts the language buttons switch.
const ControlTexts kSwitchedTexts[] = {
    {1004, "Batch mode", "批量自动模式"},
    {1003, "Start", "开始"},
    {1005, "local files", "使用本地文件"},
    {1006, "Force update Arm", "强制更新Arm"},
    {1007, "Force update FPGA", "强制更新FPGA"},
    {1008, "Stop", "停止"},
    {1009, "DFU driver", "安装DFU驱动"},
    {1011, "Rescue", "拯救模式"},
    {1014, "In most cases, Just click \"Start\" directly", "普通用户直接点击\"开始\"即可,需要联网"},
    {1015, "\tThe automatic mode is suitable for a large number ", "自动模式适合大量设备，点击开始后程序会自动工作"},
    {1016,
     "using a local file if the computer is not convenient for networking, download the file and copy it to the "
     "program root directory.note!File name must be an all - digit version number",
     "使用本地文件意义在于如果电脑不方便联网可以到网上下载好文件然后复制到程序根目录。注意！文件名必须为全数字的版本号"},
    {1017, "Arm upgrade requires Dfu driver, if the computer is not installed, click >>",
     "Arm升级需Dfu驱动,如没有安装过，请点击>>"},
};

// The boxes that a run locks and its end unlocks; the language, driver and Stop buttons are left
// out because they stay enabled.
const int kOptionBoxes[] = {Dlg::kForceArm, Dlg::kForceFpga, Dlg::kBatchMode, Dlg::kLocalFiles, Dlg::kRescue};

// FastClock stamps each line with this time. The two blanks belong to the line, so log entries can
// be compared whole.
const char* kStamp = "12:34:56  ";

QString Text(const Dlg& dialog, int id)
{
    return ControlText(FindControl(&dialog, id));
}

// click() acts like a user's press: it toggles a checkable button, runs directly connected slots
// before it returns, and does nothing on a disabled button.
void Click(const Dlg& dialog, int id)
{
    auto* button = FindControl<QAbstractButton>(&dialog, id);
    // A fatal assertion leaves only this helper: the null pointer is not used, but the calling
    // test goes on.
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

// The id must name a control of the dialog, as the pointer is used unchecked. isEnabled() also
// depends on the parents: a disabled dialog would make its controls count as disabled.
bool Enabled(const Dlg& dialog, int id)
{
    return FindControl(&dialog, id)->isEnabled();
}

// The reference is valid only as long as the dialog lives, and the lookup must succeed.
QListWidget& Log(const Dlg& dialog)
{
    return *FindControl<QListWidget>(&dialog, Dlg::kLogList);
}

// The texts of the language, and the texts no language changes.
void ExpectTextsOf(const Dlg& dialog, Language language)
{
    for (const ControlTexts& entry : kSwitchedTexts) {
        const char* expected = language == Language::Chinese ? entry.chinese : entry.english;
        EXPECT_EQ(Text(dialog, entry.id).toStdString(), expected) << entry.id;
    }
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("LyraAutoUpdate"));
    EXPECT_EQ(Text(dialog, Dlg::kEnglish), QStringLiteral("English"));
    EXPECT_EQ(Text(dialog, Dlg::kChinese), QStringLiteral("中文"));
    QStringList groups;
    for (const QGroupBox* group : dialog.findChildren<QGroupBox*>())
        groups << group->title();
    // The order counts: Option has to be found before ReadMe. The outer parentheses keep the macro
    // from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(groups, (QStringList{QStringLiteral("Option"), QStringLiteral("ReadMe")}));
}

// The names are the versions FakeInstrument reports, ARM 2020010101 and FPGA 5, so a local run
// finds a file for both parts with the version already installed.
void PlaceMatchingLocalFiles(WindowPeers& peers)
{
    for (const char* name : {"2020010101.dfu", "5.bin"}) {
        QFile file(peers.firmwareDir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The destructor of QFile flushes and closes the file at the end of each pass, so both
        // files are complete before a run can look for them.
        file.write("firmware");
    }
}

// GoogleTest builds a new fixture for each test, so each starts with empty folders, an instrument
// that is not held and nothing recorded in the shell.
class MainDialogTest : public ::testing::Test {
protected:
    // A choice of Chinese outlives the dialog that made it; without this reset the next test would
    // start with it.
    void SetUp() override { g_language.store(Language::English); }
    void TearDown() override
    {
        peers.instrument.Release();
        g_language.store(Language::English);
    }

    // A run on local files, held at its first instrument search.
    static UpdaterOptions LocalRun(bool batchMode)
    {
        // The options only select the kind of run. The hold comes from calling Hold() on the
        // instrument before Start is clicked.
        UpdaterOptions options;
        options.localFiles = true;
        options.batchMode = batchMode;
        return options;
    }

    // Destroyed after the test body has ended, and so after the dialogs declared there, whose
    // context refers to these objects.
    WindowPeers peers;
};

TEST_F(MainDialogTest, OpensInTheOptionsLanguageReadyForStart)
{
    for (const Language language : {Language::English, Language::Chinese}) {
        UpdaterOptions options;
        options.language = language;
        Dlg dialog(peers.Context(options));
        SCOPED_TRACE(language == Language::Chinese ? "Chinese" : "English");

        // The fixture has set English, so it is the Chinese pass that proves the constructor puts
        // the language of the options in force.
        EXPECT_EQ(CurrentLanguage(), language);
        ExpectTextsOf(dialog, language);
        EXPECT_EQ(FindControl<QRadioButton>(&dialog, Dlg::kEnglish)->isChecked(), language == Language::English);
        EXPECT_EQ(FindControl<QRadioButton>(&dialog, Dlg::kChinese)->isChecked(), language == Language::Chinese);

        // The dialog is not shown here, so isVisible() would be false for all its controls.
        // isHidden() tells whether the button itself was hidden.
        EXPECT_TRUE(FindControl(&dialog, Dlg::kStop)->isHidden());
        EXPECT_TRUE(Enabled(dialog, Dlg::kStart));
        for (const int id : kOptionBoxes)
            EXPECT_TRUE(Enabled(dialog, id)) << id;
        EXPECT_EQ(Log(dialog).count(), 0);
        // Equal limits mean that the user cannot resize the window.
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
        EXPECT_FALSE(dialog.windowIcon().isNull());
        const QRect client(QPoint(0, 0), dialog.size());
        // Direct children only: geometry() is relative to the parent, so the position of a nested
        // widget could not be compared with the dialog's rectangle.
        for (const QWidget* control : dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            EXPECT_TRUE(client.contains(control->geometry())) << control->objectName().toStdString();
    }
}

TEST_F(MainDialogTest, LanguageButtonsSwitchTheTextsBothWays)
{
    Dlg dialog(peers.Context());
    Click(dialog, Dlg::kChinese);
    EXPECT_EQ(CurrentLanguage(), Language::Chinese);
    // The two radio buttons exclude each other: checking one has to clear the other.
    EXPECT_FALSE(FindControl<QRadioButton>(&dialog, Dlg::kEnglish)->isChecked());
    ExpectTextsOf(dialog, Language::Chinese);

    Click(dialog, Dlg::kEnglish);
    EXPECT_EQ(CurrentLanguage(), Language::English);
    EXPECT_FALSE(FindControl<QRadioButton>(&dialog, Dlg::kChinese)->isChecked());
    ExpectTextsOf(dialog, Language::English);
}

TEST_F(MainDialogTest, TheButtonOfTheLanguageInForceChangesNothing)
{
    for (const Language language : {Language::English, Language::Chinese}) {
        UpdaterOptions options;
        options.language = language;
        Dlg dialog(peers.Context(options));
        // A text no language has: re-applying the language would replace it.
        SetControlText(FindControl(&dialog, Dlg::kStart), QStringLiteral("marker"));
        // A radio button that is already checked still emits clicked(), so the dialog has to
        // notice by itself that the language stays the same.
        Click(dialog, language == Language::English ? Dlg::kEnglish : Dlg::kChinese);
        EXPECT_EQ(Text(dialog, Dlg::kStart), QStringLiteral("marker"));
        EXPECT_EQ(CurrentLanguage(), language);
    }
}

TEST_F(MainDialogTest, OptionBoxesStartFromTheOptionsAndTheWorkflowReadsThem)
{
    struct Case {
        bool batch, local, forceArm, forceFpga;
    };
    // Each option is set alone once, which would reveal two boxes swapped with each other; the
    // first and last rows cover none and all.
    const Case cases[] = {
        {false, false, false, false}, {true, false, false, false}, {false, true, false, false},
        {false, false, true, false},  {false, false, false, true}, {true, true, true, true},
    };
    for (const Case& c : cases) {
        UpdaterOptions options;
        options.batchMode = c.batch;
        options.localFiles = c.local;
        options.forceArm = c.forceArm;
        options.forceFpga = c.forceFpga;
        Dlg dialog(peers.Context(options));
        const auto checked = [&](int id) { return FindControl<QCheckBox>(&dialog, id)->isChecked(); };
        EXPECT_EQ(checked(Dlg::kBatchMode), c.batch);
        EXPECT_EQ(checked(Dlg::kLocalFiles), c.local);
        EXPECT_EQ(checked(Dlg::kForceArm), c.forceArm);
        EXPECT_EQ(checked(Dlg::kForceFpga), c.forceFpga);
        // No field of the case sets this box, so it has to start clear in each of them.
        EXPECT_FALSE(checked(Dlg::kRescue));

        // The workflow sees each box as it is now.
        for (const int id : {Dlg::kBatchMode, Dlg::kLocalFiles, Dlg::kForceArm, Dlg::kForceFpga}) {
            // The clicks add up, as no box is set back. With only batch set at first, the four
            // passes clear batch, then set local files, Arm and FPGA. The comparison is therefore
            // with the boxes themselves, not with the row of the table.
            Click(dialog, id);
            const OptionBoxes seen = dialog.view().Options();
            EXPECT_EQ(seen.batchMode, checked(Dlg::kBatchMode)) << id;
            EXPECT_EQ(seen.localFiles, checked(Dlg::kLocalFiles)) << id;
            EXPECT_EQ(seen.forceArm, checked(Dlg::kForceArm)) << id;
            EXPECT_EQ(seen.forceFpga, checked(Dlg::kForceFpga)) << id;
        }
    }
}

TEST_F(MainDialogTest, StartDisablesTheOptionsUntilTheRunHaltsAndShowsStopOnlyInBatchMode)
{
    for (const bool batchMode : {false, true}) {
        SCOPED_TRACE(batchMode ? "batch" : "single");
        // Has to come before Start: otherwise the worker could pass its first connection attempt
        // before the hold takes effect.
        peers.instrument.Hold();
        Dlg dialog(peers.Context(LocalRun(batchMode)));
        Click(dialog, Dlg::kStart);

        const auto expectRunning = [&] {
            EXPECT_FALSE(Enabled(dialog, Dlg::kStart));
            for (const int id : kOptionBoxes)
                EXPECT_FALSE(Enabled(dialog, id)) << id;
            // Stop is shown for a batch run only. In a single run it stays hidden, yet enabled, as
            // the next check expects.
            EXPECT_EQ(FindControl(&dialog, Dlg::kStop)->isHidden(), !batchMode);
            for (const int id : {Dlg::kEnglish, Dlg::kChinese, Dlg::kDfuDriver, Dlg::kStop})
                EXPECT_TRUE(Enabled(dialog, id)) << id;
        };
        // No events have been processed since the click, so the click itself must have locked the
        // controls; the second call checks that they stay locked once the worker is busy.
        expectRunning();
        // The worker is in its first instrument search and has logged step 0.
        ASSERT_TRUE(ProcessEventsUntil([&] { return peers.instrument.Waiting() && Log(dialog).count() > 0; }));
        expectRunning();

        // No firmware files: the run halts and gives the controls back.
        peers.instrument.Release();
        ASSERT_TRUE(ProcessEventsUntil([&] { return Enabled(dialog, Dlg::kStart); }));
        // Enabled controls show only the dialog's side of the end; this checks that the worker has
        // come to rest too.
        ASSERT_TRUE(dialog.worker().WaitUntilPaused(10000));
        for (const int id : kOptionBoxes)
            EXPECT_TRUE(Enabled(dialog, id)) << id;
        // The end of the run leaves Stop as it was: still shown after a batch run, still hidden
        // after a single one.
        EXPECT_EQ(FindControl(&dialog, Dlg::kStop)->isHidden(), !batchMode);
        // The newest log entry is the current row.
        EXPECT_EQ(Log(dialog).currentRow(), Log(dialog).count() - 1);
    }
}

TEST_F(MainDialogTest, StopEndsABatchRunAtTheNextCompletion)
{
    PlaceMatchingLocalFiles(peers);
    Dlg dialog(peers.Context(LocalRun(true)));
    // The whole entry is matched, including the tab after the stamp and the blank at the end.
    const QString completed =
        QString::fromUtf8(kStamp) +
        QStringLiteral("\t>> >> >> >> >> >> >Upgrade completed << << << << << << << << << << << ");
    const auto completions = [&] { return Log(dialog).findItems(completed, Qt::MatchExactly).size(); };

    Click(dialog, Dlg::kStart);
    // Batch mode goes on with the next instrument by itself.
    ASSERT_TRUE(ProcessEventsUntil([&] { return completions() >= 2; }));
    // A completion in batch mode is not the end of the run, so the options remain locked.
    EXPECT_FALSE(Enabled(dialog, Dlg::kStart));

    Click(dialog, Dlg::kStop);
    ASSERT_TRUE(dialog.worker().WaitUntilPaused(10000));
    // A paused worker does not mean that the dialog is up to date, so events are processed until
    // Start is enabled again.
    ASSERT_TRUE(ProcessEventsUntil([&] { return Enabled(dialog, Dlg::kStart); }));
    for (const int id : kOptionBoxes)
        EXPECT_TRUE(Enabled(dialog, id)) << id;
    EXPECT_FALSE(FindControl(&dialog, Dlg::kStop)->isHidden());
    QListWidget& log = Log(dialog);
    // A completion as the last entry shows that the run did not break off in the middle of an
    // instrument or begin another one.
    EXPECT_EQ(log.item(log.count() - 1)->text(), completed);
    EXPECT_EQ(log.currentRow(), log.count() - 1);
}

TEST_F(MainDialogTest, ChineseChosenDuringARunChangesTheControlsAtOnceAndTheFollowingLines)
{
    peers.instrument.Hold();
    Dlg dialog(peers.Context(LocalRun(false)));
    Click(dialog, Dlg::kStart);
    // Exactly one line: it was written in English before the switch, and the hold keeps the next
    // one from being written until Chinese is chosen.
    ASSERT_TRUE(ProcessEventsUntil([&] { return peers.instrument.Waiting() && Log(dialog).count() == 1; }));

    Click(dialog, Dlg::kChinese);
    // Checked before any further events are processed: the controls change within the click, even
    // though the worker is still held.
    ExpectTextsOf(dialog, Language::Chinese);
    peers.instrument.Release();
    ASSERT_TRUE(ProcessEventsUntil([&] { return Enabled(dialog, Dlg::kStart); }));

    QListWidget& log = Log(dialog);
    // Guards the reads below, since item() returns null for a row that does not exist.
    ASSERT_GE(log.count(), 3);
    const std::string stamp = kStamp;
    // Lines already in the log keep their language; only those written after the switch are
    // Chinese.
    EXPECT_EQ(log.item(0)->text().toStdString(),
              stamp + "Upgrade with pre-downloaded local files! No internet connection required!");
    EXPECT_EQ(log.item(1)->text().toStdString(), stamp + " 发现设备....");
    // No firmware files were placed, so the run halts at the missing Arm file.
    EXPECT_EQ(log.item(log.count() - 1)->text().toStdString(), stamp + "无Arm升级文件 *.dfu ！！！");
    EXPECT_EQ(log.currentRow(), log.count() - 1);
}

TEST_F(MainDialogTest, TheLogKeepsEveryEntryAsWrittenAndShowsTheNewest)
{
    Dlg dialog(peers.Context());
    // The last check needs a window that is laid out and can scroll.
    dialog.show();
    QListWidget& log = Log(dialog);
    // Tabs, a line break inside the text and a tab at the end must all come back unchanged, as one
    // item.
    const QString special = QStringLiteral("12:00:00  \tReady\r\nto go\t");
    constexpr int kEntries = 1500;
    for (int i = 0; i < kEntries; ++i) {
        dialog.AppendLog(i == 700 ? special : QStringLiteral("12:00:00  entry %1").arg(i));
        // Being fatal, this stops at the first wrong row instead of reporting up to 1500 failures.
        ASSERT_EQ(log.currentRow(), i);
    }
    ASSERT_EQ(log.count(), kEntries);
    EXPECT_EQ(log.item(700)->text(), special);
    EXPECT_EQ(log.item(kEntries - 1)->text(), QStringLiteral("12:00:00  entry 1499"));
    ASSERT_EQ(log.selectedItems().size(), 1);
    EXPECT_EQ(log.selectedItems().front(), log.item(kEntries - 1));
    // Lets pending layout and scrolling finish before the position of the last item is measured.
    QApplication::processEvents();
    EXPECT_TRUE(log.viewport()->rect().contains(log.visualItemRect(log.item(kEntries - 1))));
}

// --echo-log: a script can follow a run in the window on standard output.
// Entries of several lines show as one stamped item (and echoed line) per
// line: the success text framed by line feeds is seen, no item is empty.
TEST_F(MainDialogTest, EchoedLogLinesReachTheStreamAndTheListOneStampedLineEach)
{
    Dlg dialog(peers.Context());
    // A temporary file that the system removes when it is closed.
    std::FILE* echo = std::tmpfile();
    ASSERT_NE(echo, nullptr);
    DialogWorkflowView view(dialog, echo);
    view.AppendLogLine("12:00:01  Find the device....");
    // The carriage return after the stamp must vanish from both outputs.
    view.AppendLogLine("12:00:02  \rTarget 00: Upgrading - Erase Phase (40%)...");
    view.AppendLogLine("12:00:03  \nUpgrade successful !\n");
    // One entry becomes two lines, and the second repeats the stamp 12:00:04. The line feed at the
    // end adds no third.
    view.AppendLogLine("12:00:04  Target: 00\nError Code: Bad parameter\n");
    QApplication::processEvents();

    // Moves back to the start; C also requires a repositioning or a flush between writing to a
    // stream and reading from it.
    std::rewind(echo);
    char text[512] = {};
    // One byte less than the buffer keeps a terminating zero; the string below is built from the
    // length actually read.
    const std::size_t length = std::fread(text, 1, sizeof text - 1, echo);
    std::fclose(echo);
    EXPECT_EQ(std::string(text, length),
              "12:00:01  Find the device....\n12:00:02  Target 00: Upgrading - Erase Phase (40%)...\n"
              "12:00:03  Upgrade successful !\n12:00:04  Target: 00\n12:00:04  Error Code: Bad parameter\n");
    QStringList items;
    for (int i = 0; i < Log(dialog).count(); ++i) items << Log(dialog).item(i)->text();
    EXPECT_EQ(items, QStringList({"12:00:01  Find the device....",
                                  "12:00:02  Target 00: Upgrading - Erase Phase (40%)...",
                                  "12:00:03  Upgrade successful !", "12:00:04  Target: 00",
                                  "12:00:04  Error Code: Bad parameter"}));
}

TEST_F(MainDialogTest, TheRescueBoxOpensTheHelpOfTheLanguageOnEachCheck)
{
    struct Case {
        Language language;
        const char* help;
    };
    const Case cases[] = {{Language::English, "/rescure_en.txt"}, {Language::Chinese, "/rescure.txt"}};
    for (const Case& c : cases) {
        // The shell is shared by both passes, so the documents of the first must not count in the
        // second.
        peers.shell.opened.clear();
        UpdaterOptions options;
        options.language = c.language;
        Dlg dialog(peers.Context(options));
        const std::string help = peers.installDir.path().toStdString() + c.help;

        Click(dialog, Dlg::kRescue);  // checked
        EXPECT_EQ(peers.shell.opened, std::vector<std::string>{help});
        Click(dialog, Dlg::kRescue);  // unchecked
        // Clearing the box opens nothing, so the count stays at 1.
        EXPECT_EQ(peers.shell.opened.size(), 1u);
        Click(dialog, Dlg::kRescue);  // checked again
        EXPECT_EQ(peers.shell.opened, (std::vector<std::string>{help, help}));
    }
}

TEST_F(MainDialogTest, TheDriverButtonStartsTheRuleInstallerWithoutAsking)
{
    Dlg dialog(peers.Context());
    bool asked = false;
    // Without this watcher an unexpected message box would wait in its own event loop and hang the
    // test; with it, the box is closed and reported.
    const auto watch = AnswerNextModal<QMessageBox>([&](QMessageBox* box) {
        asked = true;
        box->accept();
    });
    Click(dialog, Dlg::kDfuDriver);
    QApplication::processEvents();
    EXPECT_FALSE(asked);
    ASSERT_EQ(peers.shell.started.size(), 1u);
    EXPECT_EQ(peers.shell.started[0].program, "pkexec");
    // The path is a single argument of its own, without the quotes a command line would need.
    EXPECT_EQ(peers.shell.started[0].arguments,
              std::vector<std::string>{peers.installDir.path().toStdString() + "/Driver/linux/install-udev-rules.sh"});
}

TEST_F(MainDialogTest, TheDriverButtonGivesTheCommandWhenTheInstallerCannotStart)
{
    struct Case {
        Language language;
        const char* firstLine;
    };
    const Case cases[] = {
        {Language::English, "The DFU driver could not be installed automatically."},
        {Language::Chinese, "无法自动安装DFU驱动。"},
    };
    for (const Case& c : cases) {
        // Covers both ways to fail: pkexec is absent, or it is there but starting it fails.
        for (const bool hasPkexec : {false, true}) {
            peers.shell.hasPkexec = hasPkexec;
            peers.shell.startSucceeds = false;
            UpdaterOptions options;
            options.language = c.language;
            Dlg dialog(peers.Context(options));
            QString shown;
            // Must be set up before the click, which does not return until the message box has
            // been closed.
            const auto watch = AnswerNextModal<QMessageBox>([&](QMessageBox* box) {
                shown = box->text();
                box->accept();
            });
            Click(dialog, Dlg::kDfuDriver);
            // If no box appeared, splitting the empty text still gives one empty line, so front()
            // and back() stay valid and the comparisons fail normally.
            const QStringList lines = shown.split(QLatin1Char('\n'));
            EXPECT_EQ(lines.front().toStdString(), c.firstLine);
            // The command comes last, with the path in single quotes so that blanks in the folder
            // name do not split it.
            EXPECT_EQ(lines.back().toStdString(),
                      "sudo '" + peers.installDir.path().toStdString() + "/Driver/linux/install-udev-rules.sh'");
        }
    }
}

}  // namespace
}  // namespace qv::updater
