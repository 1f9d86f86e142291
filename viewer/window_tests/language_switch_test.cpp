// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The Language menu changes every text of the open window at once, and back,
// keeping what the user set; the catalogue has every text in Chinese.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QTableWidget>
#include <QTranslator>

#include <chrono>

#include "language.h"
#include "main_window.h"
#include "measurement_panel.h"
#include "processing_controls.h"
#include "qv/client/tcp_target.h"
#include "scope_view.h"
#include "test_application.h"

namespace qvscope {
namespace {

using namespace std::chrono_literals;

// Checks that a running window changes its language in place. The window tests install English,
// build a window, take a snapshot of some texts or settings, switch with ChooseLanguage and look
// again. A Texts value is such a snapshot: it holds copies, so the English one can still be
// compared after the widgets it came from are gone. The translation belongs to the one application
// the tests share, so each test sets its own language first and the fixture puts English back. The
// last test reads the catalogue file alone, without a window.
struct Texts {
    QString fileMenu;
    QString scopeDock;
    QString voltsLabel;
    QString firstMeasurement;
    QString link;
};

// The texts the test follows: one of each kind of part.
Texts TextsOf(const MainWindow& window) {
    // Looks each widget up by name on every call, because a language change builds panels anew and
    // a kept pointer could dangle.
    Texts texts;
    texts.fileMenu = window.menuBar()->actions().value(0)->text();
    texts.scopeDock = window.findChild<QDockWidget*>("scopeDock")->windowTitle();
    for (const QLabel* label : window.findChild<QDockWidget*>("scopeDock")->findChildren<QLabel*>()) {
        // The label is found through the control it is buddy to, not by its text, which is what
        // changes. With no match voltsLabel stays empty and the comparisons with real texts fail.
        if (label->buddy() != nullptr && label->buddy()->objectName().startsWith("voltsDiv")) texts.voltsLabel = label->text();
    }
    texts.firstMeasurement = window.findChild<QTableWidget*>("measurements")->verticalHeaderItem(0)->text();
    texts.link = window.findChild<QLabel*>("linkStatus")->text();
    return texts;
}

class LanguageSwitch : public ::testing::Test {
protected:
    // Runs once for the suite, so the tests share one settings store and one application.
    static void SetUpTestSuite() {
        UseFreshSettings("qvscope_language_settings");
        TestApplication();
    }
    // Runs also when an ASSERT has ended a test early, so Chinese does not leak into the next
    // test.
    void TearDown() override { InstallTranslation(TestApplication(), "en"); }
};

TEST_F(LanguageSwitch, EveryKindOfTextChangesAtOnceAndBack) {
    ASSERT_EQ(InstallTranslation(TestApplication(), "en"), "en");
    MainWindow window;
    window.show();
    const Texts english = TextsOf(window);
    EXPECT_EQ(english.fileMenu, "&File");
    EXPECT_EQ(english.scopeDock, "Scope");
    EXPECT_EQ(english.voltsLabel, "Volts/div");
    EXPECT_EQ(english.firstMeasurement, "peak to peak");
    EXPECT_EQ(english.link, "No instrument");

    ChooseLanguage(window, "zh_CN");
    const Texts chinese = TextsOf(window);
    // The & marks the menu's shortcut letter; the Chinese text keeps F, so Alt+F opens the menu in
    // both languages.
    EXPECT_EQ(chinese.fileMenu, QString::fromUtf8("文件(&F)"));
    EXPECT_EQ(chinese.scopeDock, QString::fromUtf8("示波器"));
    EXPECT_EQ(chinese.voltsLabel, QString::fromUtf8("伏/格"));
    EXPECT_EQ(chinese.firstMeasurement, QString::fromUtf8("峰峰值"));
    EXPECT_EQ(chinese.link, QString::fromUtf8("无仪器"));
    EXPECT_TRUE(window.menuBar()->findChild<QAction*>("language_zh_CN")->isChecked());

    ChooseLanguage(window, "en");
    const Texts back = TextsOf(window);
    // Compared with the first snapshot, which the literals above have pinned, so a text left in
    // Chinese shows up here.
    EXPECT_EQ(back.fileMenu, english.fileMenu);
    EXPECT_EQ(back.scopeDock, english.scopeDock);
    EXPECT_EQ(back.voltsLabel, english.voltsLabel);
    EXPECT_EQ(back.firstMeasurement, english.firstMeasurement);
    EXPECT_EQ(back.link, english.link);
}

// What the user set in the docks' panels and the docks' places outlive the
// panels a language change builds anew.
TEST_F(LanguageSwitch, KeepsWhatTheUserSetAndTheLayout) {
    ASSERT_EQ(InstallTranslation(TestApplication(), "en"), "en");
    MainWindow window;
    window.resize(1366, 768);
    window.show();
    // The condition is never true, so this runs the event loop for the full 50 ms and lets the
    // shown window settle.
    ProcessEventsUntil([] { return false; }, 50ms);
    ProcessingOptions processing = window.processing();
    processing.fft.sources = {false, true, true};
    processing.fft.window = FftWindow::kFlatTop;
    window.SetProcessing(processing);
    window.findChild<QDoubleSpinBox*>("generatorOffset")->setValue(-1.25);
    window.findChild<QDoubleSpinBox*>("passFailTimeTolerance")->setValue(0.05);
    window.findChild<QDoubleSpinBox*>("passFailVoltageTolerance")->setValue(1.5);
    window.findChild<QDockWidget*>("generatorDock")->setFloating(true);
    // Taken by position, as the first check box in the dock; value(0) gives null for an empty
    // list, hence the assertion.
    auto* timeCursors = window.findChild<QDockWidget*>("measurementDock")->findChildren<QCheckBox*>().value(0);
    ASSERT_NE(timeCursors, nullptr);
    // A click goes the way a user's does, and the display's timeShown then proves this was the box
    // for the time cursors.
    timeCursors->click();
    ASSERT_TRUE(window.scopeView()->display().cursors.timeShown);

    ChooseLanguage(window, "zh_CN");
    EXPECT_EQ(window.processing().fft, processing.fft);
    EXPECT_DOUBLE_EQ(window.findChild<QDoubleSpinBox*>("generatorOffset")->value(), -1.25);
    EXPECT_DOUBLE_EQ(window.findChild<QDoubleSpinBox*>("passFailTimeTolerance")->value(), 0.05);
    EXPECT_DOUBLE_EQ(window.findChild<QDoubleSpinBox*>("passFailVoltageTolerance")->value(), 1.5);
    EXPECT_TRUE(window.findChild<QDockWidget*>("generatorDock")->isFloating());
    // Looked up again: the earlier pointer belongs to the panel from before the switch.
    timeCursors = window.findChild<QDockWidget*>("measurementDock")->findChildren<QCheckBox*>().value(0);
    EXPECT_TRUE(timeCursors->isChecked());
    EXPECT_FALSE(window.findChild<QLabel*>("cursorReadout")->text().isEmpty());
    // Exactly one: were the old panel still a child of the window, findChild could return its spin
    // box and the checks above would pass on the old value.
    EXPECT_EQ(window.findChildren<QDoubleSpinBox*>("generatorOffset").size(), 1);
}

// Nothing listens on port 1. The parts built anew say how the link stands
// in the new language; the window does not announce the link again, as if
// it had changed.
TEST_F(LanguageSwitch, TheLinkIsShownAnewButNotAnnouncedAgain) {
    ASSERT_EQ(InstallTranslation(TestApplication(), "en"), "en");
    MainWindow window;
    window.show();
    window.Open(InstrumentTarget{qv::client::ResolveTcpTarget("127.0.0.1:1"), 0});
    ASSERT_TRUE(ProcessEventsUntil([&] { return window.linkState() == LinkState::kDisconnected; }, 10s));
    // Lets events still queued from the failed connection run out before counting begins.
    ProcessEventsUntil([] { return false; }, 20ms);
    int announced = 0;
    // Connected only once the link has settled, so the count holds just what the language switch
    // causes.
    QObject::connect(&window, &MainWindow::linkChanged, &window, [&announced](LinkState) { ++announced; });
    ChooseLanguage(window, "zh_CN");
    EXPECT_EQ(announced, 0);
    const QString link = window.findChild<QLabel*>("linkStatus")->text();
    // Only the start is compared; whatever follows the address is left open and printed on
    // failure.
    EXPECT_TRUE(link.startsWith(QString::fromUtf8("已断开：127.0.0.1:1"))) << link.toStdString();
    const QString banner = QString::fromStdString(window.scopeView()->display().notices.banner);
    EXPECT_TRUE(banner.startsWith(QString::fromUtf8("127.0.0.1:1 处没有仪器："))) << banner.toStdString();
    window.CloseInstrument();
}

// At the least width its dock gives it, the measurement table shows every
// name and value whole, on one line, in either language.
TEST_F(LanguageSwitch, MeasurementNamesAndValuesFitTheirCells) {
    for (const char* language : {"en", "zh_CN"}) {
        ASSERT_EQ(InstallTranslation(TestApplication(), language), language);
        MeasurementPanel panel;
        // The tightest case: a wider panel could hide a column that is too narrow.
        panel.resize(panel.minimumSizeHint());
        panel.show();
        ShownFrame frame;
        qv::client::MeasurementRow row{};
        // The minus sign, four digits, point and prefixed unit make a long text, and filling the
        // whole row gives every measurement a number.
        row.fill(-0.8888);  // "-888.8 mV", "-888.8 ms", ...
        frame.measurements[0] = row;
        frame.measurements[1] = row;
        panel.ShowFrame(frame);
        ProcessEventsUntil([] { return false; }, 20ms);
        const auto* table = panel.findChild<QTableWidget*>("measurements");
        EXPECT_FALSE(table->wordWrap());
        const QFontMetrics metrics = table->fontMetrics();
        for (int r = 0; r < table->rowCount(); ++r) {
            const QString name = table->verticalHeaderItem(r)->text();
            EXPECT_GE(table->verticalHeader()->width(), metrics.horizontalAdvance(name)) << language << " " << r;
            for (int c = 0; c < 2; ++c) {
                const QString value = table->item(r, c)->text();
                // Strictly wider, unlike the header above: a value 60 pixels long needs a column
                // of at least 61.
                EXPECT_GT(table->columnWidth(c), metrics.horizontalAdvance(value)) << language << " " << value.toStdString();
            }
        }
    }
}

// lupdate leaves a text it found no Chinese for "unfinished"; the window
// would show it in English.
TEST(Catalogue, EveryTextHasItsChinese) {
    QFile catalogue(QVSCOPE_CATALOGUE);
    ASSERT_TRUE(catalogue.open(QIODevice::ReadOnly)) << QVSCOPE_CATALOGUE;
    const QByteArray text = catalogue.readAll();
    // Guards the zero counts below, which an empty or wrong file would also meet.
    EXPECT_GT(text.count("<message"), 100);
    EXPECT_EQ(text.count("type=\"unfinished\""), 0);
    // lupdate marks entries whose source text has left the code as vanished or obsolete; none may
    // stay behind.
    EXPECT_EQ(text.count("type=\"vanished\""), 0);
    EXPECT_EQ(text.count("type=\"obsolete\""), 0);
}

}  // namespace
}  // namespace qvscope
