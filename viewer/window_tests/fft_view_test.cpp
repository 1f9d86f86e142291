// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The FFT view offscreen: a 250 kHz sine peaks at 250 kHz at its level in
// every window, on the axis and in the list; the centre and span, the wheel
// and a drag change the axis; frequencies typed as written; every axis label whole, inside the view and
// apart from the next at every size; the bar in the window at 1366 x 768;
// the options through the setup file's section and back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QJsonObject>
#include <QLineEdit>
#include <QSpinBox>
#include <QWheelEvent>

#include <cmath>
#include <numbers>

#include "fft_bar.h"
#include "fft_controller.h"
#include "fft_pane.h"
#include "fft_view.h"
#include "frequency_spin_box.h"
#include "main_window.h"
#include "test_application.h"
#include "trace_colours.h"

namespace qvscope {
namespace {

using namespace std::chrono_literals;

// 1200 points at 12 MHz last 100 µs, so the 250 kHz tone makes exactly 25 cycles in the record. It
// falls on the middle of a bin, and even the rectangular window reads its level without leakage.
// Changing one of these three constants alone can break that.
constexpr std::size_t kPoints = 1200;
constexpr double kRate = 12e6;  // bins of 10 kHz: 250 kHz is bin 25
constexpr double kToneHz = 250e3;

// `amplitude` is the peak value, so the RMS level the view should show is `amplitude` / √2.
std::vector<double> Sine(double amplitude, double hz) {
    std::vector<double> values(kPoints);
    for (std::size_t i = 0; i < kPoints; ++i) {
        values[i] = amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / kRate);
    }
    return values;
}

// The frame carries a spectrum and no voltage traces. The analyser is new on each call, so no
// averaging state passes from one frame to the next.
std::shared_ptr<ShownFrame> FrameOf(const std::vector<double>& values, FftWindow window) {
    FftAnalyser analyser;
    auto frame = std::make_shared<ShownFrame>();
    frame->fft.push_back(analyser.Analyse(values, kRate, window, 1));
    return frame;
}

// The tests repeat the view's layout with these metrics to find the plot in widget coordinates.
// The font size has to match the one the view lays out with, or the computed plot shifts against
// the painted one.
QFontMetrics LabelMetrics() {
    QFont font;
    font.setPixelSize(11);
    return QFontMetrics(font);
}

// The expected level is the same for every window, so a window whose gain is not corrected for
// fails here.
class FftWindowsOnTheView : public testing::TestWithParam<FftWindow> {};

TEST_P(FftWindowsOnTheView, SineOf250KilohertzPeaksThereAtItsLevel) {
    TestApplication();
    const double amplitude = 1.0;  // -3.01 dBV
    // The level of the RMS value: 1.0 / √2 = 0.7071 V, and 20·log10(0.7071) = -3.01 dBV.
    const double expected = 20 * std::log10(amplitude / std::numbers::sqrt2);
    FftView view;
    view.resize(800, 300);
    FftOptions options;
    // The sources are channel 1, channel 2 and math, in that order.
    options.sources = {true, false, false};
    options.peaks = 0;
    view.SetOptions(options);
    view.ShowFrame(FrameOf(Sine(amplitude, kToneHz), GetParam()));
    // On the screen: the trace's highest point in the tone's column, at -3 dBV.
    const QImage image = view.grab().toImage();
    const FftPicture& picture = view.picture();
    // Taken from the band and axis the view itself chose, so the test finds the plot without
    // repeating the view's choice of scale.
    const QRect plot = LayOutFft(view.rect(), LabelMetrics(), picture.band, picture.axis).plot;
    // Leaves out `lowHz`, so it holds only for a band that starts at 0. With the band ending at
    // half the rate, the tone lies at 250 kHz / 6 MHz, 1/24 of the plot's width.
    const double x = plot.left() + plot.width() * kToneHz / picture.band.highHz;
    const FftLevelAxis& axis = picture.axis;
    // Rows grow downwards while levels grow upwards, hence the distance from the axis top. With
    // the top at 20 dBV, the tone lies 23.01 dB below it.
    const double y = plot.top() + plot.height() * (axis.top - expected) / (axis.top - axis.bottom);
    // Starts below the image's last row, so if no pixel has the trace's colour the comparison with
    // `y` fails instead of passing by chance.
    int highest = image.height();
    // One column to either side allows for the rounding of `x` to a pixel.
    for (int column = int(x) - 1; column <= int(x) + 1; ++column) {
        for (int row = plot.top() + 1; row < plot.bottom(); ++row) {
            // Only the exact trace colour counts, so pixels blended with the background are passed
            // over. The smallest row is the highest point.
            if (image.pixelColor(column, row) == TraceColour(1)) highest = std::min(highest, row);
        }
    }
    EXPECT_NEAR(highest, y, 1.5);
    // In the list: at 250 kHz, its level.
    options.peaks = 3;
    // No new frame follows: the options alone must make the view rebuild its picture from the
    // frame it holds.
    view.SetOptions(options);
    ASSERT_EQ(view.picture().peaks.size(), 1u);
    ASSERT_FALSE(view.picture().peaks[0].peaks.empty());
    const FftPeak& peak = view.picture().peaks[0].peaks[0];
    EXPECT_NEAR(peak.hz, kToneHz, 1.0);
    EXPECT_NEAR(LevelDbv(peak.level), expected, 1e-3);
    const double binHz = view.picture().peaks[0].binHz;
    // The same peak in both units: -3.01 dBV is 0.7071 V RMS, written as 707.1 mV.
    EXPECT_EQ(PeakText(peak, binHz, 1, FftLevelUnit::kDbv, MathUnit::kVolts).toStdString(), "250.0 kHz  -3.01 dBV");
    EXPECT_EQ(PeakText(peak, binHz, 1, FftLevelUnit::kVoltsRms, MathUnit::kVolts).toStdString(),
              "250.0 kHz  707.1 mV");
}

INSTANTIATE_TEST_SUITE_P(Each, FftWindowsOnTheView,
                         testing::Values(FftWindow::kRectangular, FftWindow::kHann, FftWindow::kHamming,
                                         FftWindow::kBlackmanHarris, FftWindow::kFlatTop));

TEST(FftView, PeaksListedHighestFirstAndMathInItsUnit) {
    TestApplication();
    std::vector<double> values = Sine(1.0, kToneHz);
    const std::vector<double> second = Sine(0.1, 1e6);
    // 1 MHz is bin 100, again a whole number of cycles in the record, so the second tone keeps its
    // own level beside the stronger one.
    for (std::size_t i = 0; i < kPoints; ++i) values[i] += second[i] + 0.5;  // and 0.5 V DC, above the second tone
    FftView view;
    FftOptions options;
    options.sources = {true, false, false};
    // With room for just two peaks, a DC bin counted as a peak would push the 1 MHz tone out of
    // the list.
    options.peaks = 2;
    view.SetOptions(options);
    view.ShowFrame(FrameOf(values, FftWindow::kHann));
    const std::vector<FftPeak>& peaks = view.picture().peaks.at(0).peaks;
    ASSERT_EQ(peaks.size(), 2u);  // never the DC bin
    EXPECT_NEAR(peaks[0].hz, kToneHz, 1.0);
    EXPECT_NEAR(peaks[1].hz, 1e6, 1.0);
    // 0.1 / √2 = 0.07071, which is -23.01 dB.
    EXPECT_NEAR(LevelDbv(peaks[1].level), -23.01, 1e-2);
    // `PeakText` takes the bin width and the unit from its arguments, so a channel's peak can
    // stand in for one of a squared math trace here.
    EXPECT_EQ(PeakText(peaks[1], 10e3, kMathTrace, FftLevelUnit::kDbv, MathUnit::kVoltsSquared).toStdString(),
              "1.000 MHz  -23.01 dB(V\u00b2)");
    // Coarser bins, fewer digits: no more than the bins tell.
    EXPECT_EQ(PeakText(peaks[1], 100e3, kMathTrace, FftLevelUnit::kVoltsRms, MathUnit::kVoltsSquared).toStdString(),
              "1.00 MHz  70.71 mV\u00b2");
}

TEST(FftView, CentreSpanWheelAndDragChangeTheAxis) {
    TestApplication();
    FftView view;
    view.resize(800, 300);
    FftOptions options;
    options.sources = {true, false, false};
    options.centreHz = kToneHz;
    options.spanHz = 400e3;
    view.SetOptions(options);
    view.ShowFrame(FrameOf(Sine(1.0, kToneHz), FftWindow::kFlatTop));
    // The centre less and plus half the span: 250 kHz ± 200 kHz.
    EXPECT_DOUBLE_EQ(view.picture().band.lowHz, 50e3);
    EXPECT_DOUBLE_EQ(view.picture().band.highHz, 450e3);
    const FftLayout layout = LayOutFft(view.rect(), LabelMetrics(), view.picture().band, view.picture().axis);
    // The labels hold the levels first, then the frequencies from left to right. A label every 2
    // of 10 divisions of 40 kHz gives 50, 130, 210, 290, 370 and 450 kHz.
    EXPECT_EQ(layout.labels[7].text.toStdString(), "50.0 kHz");  // after the 7 levels
    EXPECT_EQ(layout.labels[8].text.toStdString(), "130 kHz");
    EXPECT_EQ(layout.labels.back().text.toStdString(), "450 kHz");
    EXPECT_NEAR(view.picture().peaks.at(0).peaks.at(0).hz, kToneHz, 1.0);

    std::vector<std::pair<double, double>> chosen;
    QObject::connect(&view, &FftView::bandChanged,
                     [&chosen](double centreHz, double spanHz) { chosen.emplace_back(centreHz, spanHz); });
    // `QRect::center()` rounds down to a whole pixel, so for an even width the true middle is half
    // a pixel further right. Zooming about a point off the middle would move the centre frequency.
    const QPointF middle(layout.plot.center().x() + 0.5, layout.plot.center().y());
    // An angle of 120 is one notch of a usual wheel; it halves the span from 400 kHz to 200 kHz.
    QWheelEvent notch(middle, view.mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // `sendEvent` returns after the view has handled the event, so `chosen` can be checked without
    // running the event loop.
    QCoreApplication::sendEvent(&view, &notch);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_NEAR(chosen.back().first, kToneHz, 200.0);  // about the pointer
    EXPECT_NEAR(chosen.back().second, 200e3, 1e-6);
    // A drag of a tenth of the plot to the right shows a tenth of the span lower.
    const QPointF from = middle;
    const QPointF to = middle + QPointF(layout.plot.width() / 10.0, 0);
    QMouseEvent press(QEvent::MouseButtonPress, from, view.mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // A move names no button of its own; the held left button stands in the buttons state, which
    // marks it as a drag.
    QMouseEvent move(QEvent::MouseMove, to, view.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &press);
    QCoreApplication::sendEvent(&view, &move);
    // One entry from the wheel and one from the move: the press alone reports no band.
    ASSERT_EQ(chosen.size(), 2u);
    // The span is 200 kHz by now, so a tenth of the plot is 20 kHz.
    EXPECT_NEAR(view.picture().band.Centre(), chosen.at(0).first - 20e3, 1e-6);
    QMouseEvent twice(QEvent::MouseButtonDblClick, to, view.mapToGlobal(to), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &twice);
    // A span of 0 stands for the whole band, here up to 6 MHz, half the sample rate.
    EXPECT_EQ(chosen.back().second, 0.0);
    EXPECT_DOUBLE_EQ(view.picture().band.highHz, kRate / 2);
}

// From the view's smallest size, where its pane can squeeze it, to a wide
// one; the whole band and a narrow one, in dBV and in volts.
TEST(FftView, EveryAxisLabelWholeInsideTheViewAndApart) {
    TestApplication();
    const QFontMetrics metrics = LabelMetrics();
    FftLevelAxis volts;
    volts.unit = FftLevelUnit::kVoltsRms;
    volts.top = 2.0;
    volts.bottom = 0.0;
    volts.rows = 5;
    for (const QSize size : {FftView().minimumSize(), QSize(300, 220), QSize(1600, 220)}) {
        // The second band is only 200 Hz wide at 250 kHz, so its labels need enough digits to
        // differ from their neighbours.
        for (const FftBand band : {FftBand{0.0, 25e6}, FftBand{249.9e3, 250.1e3}}) {
            for (const FftLevelAxis& axis : {FftLevelAxis{}, volts}) {
                SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " from " << band.lowHz);
                const QRect area(QPoint(0, 0), size);
                const FftLayout layout = LayOutFft(area, metrics, band, axis);
                EXPECT_TRUE(area.contains(layout.plot));
                // The levels, and two frequencies at least.
                ASSERT_GE(layout.labels.size(), std::size_t(axis.rows + 1 + 2));
                std::vector<QRect> frequencies;
                for (std::size_t i = 0; i < layout.labels.size(); ++i) {
                    const FftLabel& label = layout.labels[i];
                    EXPECT_TRUE(area.contains(label.box)) << label.text.toStdString();
                    EXPECT_GE(label.box.width(), metrics.horizontalAdvance(label.text)) << label.text.toStdString();
                    // An axis of n rows has n + 1 levels, at indices 0 to n; the frequencies
                    // follow from n + 1 on.
                    if (i > std::size_t(axis.rows)) frequencies.push_back(label.box);
                }
                for (std::size_t i = 1; i < frequencies.size(); ++i) {
                    EXPECT_FALSE(frequencies[i].intersects(frequencies[i - 1])) << i;
                    // The same pair as above in the full list: `frequencies[i - 1]` is label `rows
                    // + i`. Two equal texts would mean too few digits for the step.
                    EXPECT_NE(layout.labels[axis.rows + i].text, layout.labels[axis.rows + 1 + i].text);
                }
            }
        }
    }
    const FftLayout wide = LayOutFft(QRect(0, 0, 1600, 220), metrics, {0.0, 25e6}, FftLevelAxis{});
    EXPECT_EQ(wide.labels.size(), 7u + 6u);  // 7 levels, a frequency every 2 divisions
    EXPECT_EQ(wide.labels.back().text.toStdString(), "25.0 MHz");
}

TEST(FftView, AverageFillingShownUntilOneFrameIsAll) {
    FftTrace first;
    first.binHz = 10e3;
    // 601 bins are those of a 1200-point record: 1200 / 2 + 1, from 0 to 6 MHz.
    first.rms.assign(601, 0.01f);
    first.averaged = 12;
    FftTrace second = first;
    second.averaged = 5;  // its source came later
    FftOptions options;
    options.averages = 32;
    // With 12 and 5 frames averaged, the smaller count is shown, so the text doesn't claim more
    // than the trace that lags behind has.
    EXPECT_EQ(AverageText(PictureOf({first, second}, options)).toStdString(), "Avg 5/32");
    options.averages = 1;
    EXPECT_TRUE(AverageText(PictureOf({first, second}, options)).isEmpty());
    options.averages = 32;
    EXPECT_TRUE(AverageText(PictureOf({}, options)).isEmpty());
}

TEST(FftView, VoltsAxisRisesToTheStepAboveTheHighestLevel) {
    FftTrace trace;
    trace.binHz = 10e3;
    trace.rms.assign(601, 0.01f);
    // Bin 25 of 10 kHz is 250 kHz, far above the 0.01 V floor in the other bins.
    trace.rms[25] = 0.707f;
    const FftLevelAxis axis = LevelAxisFor(FftLevelUnit::kVoltsRms, {trace}, {0.0, 6e6});
    EXPECT_DOUBLE_EQ(axis.top, 1.0);
    EXPECT_DOUBLE_EQ(axis.bottom, 0.0);
    // Only levels inside the band count: 1 to 2 MHz holds nothing but the floor, so the top falls
    // to 0.01 V. In dBV the top stays at 20 although the tone is at -3.
    EXPECT_DOUBLE_EQ(LevelAxisFor(FftLevelUnit::kVoltsRms, {trace}, {1e6, 2e6}).top, 0.01);  // the tone is outside
    EXPECT_DOUBLE_EQ(LevelAxisFor(FftLevelUnit::kDbv, {trace}, {0.0, 6e6}).top, 20.0);
}

TEST(FrequencySpinBox, TakesFrequenciesAsWrittenAndStepsByOctaves) {
    TestApplication();
    FrequencySpinBox box;
    auto* edit = box.findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    const std::pair<const char*, double> cases[] = {{"250k", 250e3}, {"1.5 MHz", 1.5e6}, {"800 Hz", 800.0}};
    for (const auto& [typed, hz] : cases) {
        edit->setText(typed);
        // Makes the spin box read the typed text now, as it would on Enter or on losing the focus.
        box.interpretText();
        EXPECT_DOUBLE_EQ(box.value(), hz) << typed;
    }
    edit->setText("fast");  // not a frequency: the value stays
    box.interpretText();
    EXPECT_DOUBLE_EQ(box.value(), 800.0);
    EXPECT_EQ(box.text().toStdString(), "800.00 Hz");
    box.stepBy(1);
    EXPECT_DOUBLE_EQ(box.value(), 1600.0);
    // A step doubles or halves the value: 800 to 1600 Hz with one step up, then down to 400 Hz
    // with two.
    box.stepBy(-2);
    EXPECT_DOUBLE_EQ(box.value(), 400.0);
    box.setValue(0.0);
    EXPECT_EQ(box.text().toStdString(), "0 Hz");
}

class FftInTheWindow : public testing::Test {
protected:
    // Runs once for the suite, before its first window is built, so the tests share one settings
    // place.
    static void SetUpTestSuite() {
        UseFreshSettings("qvscope_fft_settings");
        TestApplication();
    }
};

// The bar's sources show and hide the pane and reach the worker's options;
// with the pane shown the window still fits a laptop's screen.
TEST_F(FftInTheWindow, BarChoosesTheSourcesAndFitsALaptopScreen) {
    MainWindow window;
    auto* pane = window.findChild<FftPane*>();
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->isHidden());
    auto* math = window.findChild<QCheckBox*>("fftSource3");
    ASSERT_NE(math, nullptr);
    // `click()` acts as a user's click and emits `clicked`, which `setChecked()` would not.
    math->click();
    EXPECT_FALSE(pane->isHidden());
    EXPECT_EQ(window.processing().fft.sources, (std::array<bool, 3>{false, false, true}));
    window.findChild<QComboBox*>("fftWindow")->setCurrentIndex(int(FftWindow::kFlatTop));
    // `setCurrentIndex` doesn't emit `activated`, which Qt keeps for a user's choice, so the test
    // emits it itself.
    emit window.findChild<QComboBox*>("fftWindow")->activated(int(FftWindow::kFlatTop));
    window.findChild<QSpinBox*>("fftAverages")->setValue(32);
    EXPECT_EQ(window.processing().fft.window, FftWindow::kFlatTop);
    EXPECT_EQ(window.processing().fft.averages, 32);

    EXPECT_LE(window.minimumSizeHint().width(), 1024);
    EXPECT_LE(window.minimumSizeHint().height(), 640);
    window.resize(1366, 768);
    window.show();
    // The condition is never true, so this runs the event loop for the full 100 ms and lets the
    // layout settle before positions are read.
    ProcessEventsUntil([] { return false; }, 100ms);
    const QRect inside = window.rect();
    for (QWidget* control : pane->bar()->findChildren<QWidget*>()) {
        // Each control's position is relative to its parent, so it is mapped to the window before
        // the comparison. The search also finds nested children, such as the line edit inside a
        // spin box.
        const QRect box(control->mapTo(&window, QPoint(0, 0)), control->size());
        EXPECT_TRUE(inside.contains(box)) << control->objectName().toStdString();
    }
    EXPECT_GE(pane->view()->height(), pane->view()->minimumHeight());
    // Math was the only source on, so switching it off leaves nothing to show and the pane hides
    // again.
    math->click();
    EXPECT_TRUE(pane->isHidden());
}

TEST_F(FftInTheWindow, SetupSectionRoundTripKeepingWhatIsMissingOrMalformed) {
    MainWindow window;
    auto* controller = window.findChild<FftController*>();
    ASSERT_NE(controller, nullptr);
    FftOptions chosen;
    chosen.sources = {true, false, true};
    chosen.window = FftWindow::kBlackmanHarris;
    chosen.unit = FftLevelUnit::kVoltsRms;
    chosen.averages = 64;
    chosen.peaks = 7;
    chosen.centreHz = 250e3;
    chosen.spanHz = 40e3;
    controller->SetOptions(chosen);
    const QJsonObject section = controller->SaveSetup();
    EXPECT_EQ(section.value("window").toString().toStdString(), "blackman-harris");

    // A second window starts with its own controller, so the values compared below show what
    // `LoadSetup` brought in.
    MainWindow other;
    auto* loader = other.findChild<FftController*>();
    ASSERT_NE(loader, nullptr);
    int reported = 0;
    QObject::connect(loader, &FftController::optionsChanged, [&reported] { ++reported; });
    loader->LoadSetup(section);
    EXPECT_EQ(loader->Options(), chosen);
    EXPECT_EQ(other.processing().fft, chosen);  // through to the worker's options
    // One signal for the whole section although many fields change, so a listener doesn't see
    // half-loaded options.
    EXPECT_EQ(reported, 1);

    // Each key is judged by itself: an unknown window name, an average count out of range, text
    // for a number, a negative span and a missing unit leave those options as they were, while the
    // valid `ch2` in the same section is still taken.
    QJsonObject odd = section;
    odd.insert("window", "triangular");
    odd.insert("averages", 1000);
    odd.insert("peaks", "many");
    odd.insert("spanHz", -5.0);
    odd.remove("unit");
    odd.insert("unknown", 1);
    odd.insert("ch2", true);
    loader->LoadSetup(odd);
    FftOptions expected = chosen;
    expected.sources[1] = true;
    EXPECT_EQ(loader->Options(), expected);
}

}  // namespace
}  // namespace qvscope
