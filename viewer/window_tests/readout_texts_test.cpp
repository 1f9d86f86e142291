// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The values the docks read out: duties in percent, the meter's own digits,
// and the generator's read-back with the offset's sign and the duty.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "client_texts.h"
#include "generator_panel.h"
#include "measurement_panel.h"
#include "test_application.h"

namespace qvscope {
namespace {

using qv::client::MeasurementId;

TEST(ReadoutTexts, MeasurementsInTheirUnitsAndDutiesInPercent) {
    const struct {
        MeasurementId id;
        double value;
        const char* text;
    } cases[] = {
        {MeasurementId::kPositiveDuty, 0.5, "50.0 %"},
        {MeasurementId::kNegativeDuty, 0.253, "25.3 %"},
        {MeasurementId::kPositiveDuty, 1.0, "100.0 %"},
        {MeasurementId::kFrequency, 1000.0, "1.000 kHz"},
        {MeasurementId::kPeakToPeak, 0.5, "500.0 mV"},
    };
    for (const auto& c : cases) EXPECT_EQ(MeasurementValueText(c.id, c.value).toStdString(), c.text) << c.value;
}

// The digits are the client's rule (its tests have the cases); the window
// writes the units as symbols.
TEST(ReadoutTexts, MeterShowsItsOwnDigitsWithUnitSymbols) {
    const struct {
        double value;
        const char* unit;
        const char* text;
    } cases[] = {
        {0.0123, "V", "12.3 mV"},  // 0123 x 10^1 mV
        {4700.0, "Ohm", "4.7 kΩ"},
        {21.5, "degC", "21.5 °C"},
        {50.0, "%", "50 %"},
    };
    for (const auto& c : cases) EXPECT_EQ(MeterValueText(c.value, c.unit).toStdString(), c.text) << c.value;
}

TEST(ReadoutTexts, MeasurementTableShowsDutyInPercent) {
    TestApplication();
    MeasurementPanel panel;
    ShownFrame frame;
    qv::client::MeasurementRow row{};
    row[static_cast<std::size_t>(MeasurementId::kPositiveDuty)] = 0.5;
    frame.measurements[0] = row;
    panel.ShowFrame(frame);
    const auto* table = panel.findChild<QTableWidget*>("measurements");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->item(static_cast<int>(MeasurementId::kPositiveDuty), 0)->text().toStdString(), "50.0 %");
}

TEST(GeneratorReadBack, OffsetSignFromWhatWasSent) {
    EXPECT_EQ(SignedOffsetMilliVolts(1500, -1.5), -1500);
    EXPECT_EQ(SignedOffsetMilliVolts(1500, 1.5), 1500);
    EXPECT_EQ(SignedOffsetMilliVolts(0, -1.5), 0);
    EXPECT_EQ(SignedOffsetMilliVolts(700, -1.5), std::nullopt);  // set from elsewhere since
    EXPECT_EQ(SignedOffsetMilliVolts(700, std::nullopt), std::nullopt);
}

TEST(GeneratorReadBack, LineKeepsTheSentSignAndShowsTheDuty) {
    TestApplication();
    GeneratorPanel panel;
    auto* offset = panel.findChild<QDoubleSpinBox*>("generatorOffset");
    auto* readBack = panel.findChild<QLabel*>("generatorReadBack");
    ASSERT_NE(offset, nullptr);
    ASSERT_NE(readBack, nullptr);
    QPushButton* apply = nullptr;
    for (QPushButton* button : panel.findChildren<QPushButton*>()) {
        if (button->text() == GeneratorPanel::tr("Apply")) apply = button;
    }
    ASSERT_NE(apply, nullptr);
    qv::client::GeneratorState state;
    state.waveType = qv::client::kSquareWave;
    state.frequencyHz = 1000;
    state.amplitudeMilliVpp = 2000;
    state.offsetMilliVolts = 1500;  // the query's magnitude
    state.squareDutyPercent = 30;

    // Each value stays whole where the line wraps: its unit follows it after
    // a space that does not break.
    const QString nbsp(QChar::Nbsp);
    panel.ShowState(state);  // nothing sent yet: the sign is not known
    EXPECT_TRUE(readBack->text().contains("offset ±1500" + nbsp + "mV")) << readBack->text().toStdString();
    EXPECT_TRUE(readBack->text().contains("1.000" + nbsp + "kHz")) << readBack->text().toStdString();
    EXPECT_TRUE(readBack->text().contains("2" + nbsp + "Vpp")) << readBack->text().toStdString();

    offset->setValue(-1.5);
    apply->click();
    panel.ShowState(state);
    EXPECT_TRUE(readBack->text().contains("offset -1500" + nbsp + "mV")) << readBack->text().toStdString();
    EXPECT_TRUE(readBack->text().contains("duty 30" + nbsp + "%")) << readBack->text().toStdString();

    state.waveType = qv::client::kRampWave;
    state.rampDutyPercent = 70;
    panel.ShowState(state);
    EXPECT_TRUE(readBack->text().contains("duty 70" + nbsp + "%")) << readBack->text().toStdString();
}

}  // namespace
}  // namespace qvscope
