// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/client/capture_writers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

namespace qv::client {
namespace {

// Checks the text and binary forms a Capture can be written in: CSV, JSON, NPY and the measurement
// table. The tests start from SmallCapture, write it to a string stream and compare the result
// with exact fragments or byte offsets. The sample data holds a NaN on channel 2 and a NaN
// frequency on channel 1, so each format has to show how it marks a value that is not there.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Two channels, three samples, one frame with measurements on channel 1
// (frequency undetermined), the trigger in the middle.
Capture SmallCapture() {
    Capture capture;
    capture.secondsPerDiv = 1e-6;
    capture.sampleInterval = 1e-8;
    capture.triggerChannel = 1;
    capture.triggerLevelVolts = 0.25;
    capture.channels = {ChannelSetup{1, ChannelScale{5, 127, 0}}, ChannelSetup{2, ChannelScale{6, 127, 1}}};
    capture.time = {-1e-8, 0.0, 1e-8};
    // The value-initialised row leaves the items not set below at 0, which is a measured value;
    // only NaN means undetermined.
    MeasurementRow row{};
    row[0] = 2.0;
    row[1] = kNaN;
    // The empty braces leave channel 2 without a measurement row, which differs from a row full of
    // NaN: the writers leave the channel out of the measurements altogether.
    capture.frames.push_back(Frame{{ChannelFrame{{-0.5, 0.0, 0.5}, row}, ChannelFrame{{10.0, kNaN, -10.0}, {}}}});
    return capture;
}

TEST(CaptureCsv, SamplesThenMeasurementTable) {
    std::ostringstream out;
    WriteCaptureCsv(SmallCapture(), out);
    const std::string text = out.str();
    // Compares everything up to and including the first blank line. If there were none, npos + 2
    // would wrap to 1 and the comparison would fail on a single character.
    EXPECT_EQ(text.substr(0, text.find("\n\n") + 2),
              "frame,time_s,ch1_V,ch2_V\n"
              "0,-1e-08,-0.5,10\n"
              "0,0,0,\n"
              "0,1e-08,0.5,-10\n\n");
    EXPECT_NE(text.find("frame,channel,item,value,unit\n0,1,peak_to_peak,2,V\n0,1,frequency,,Hz\n"), std::string::npos);
    EXPECT_EQ(text.find("0,2,"), std::string::npos);  // channel 2 was not measured
}

TEST(CaptureCsv, NoMeasurementTableWithoutMeasurements) {
    Capture capture = SmallCapture();
    capture.frames[0].channels[0].measurements.reset();
    std::ostringstream out;
    WriteCaptureCsv(capture, out);
    EXPECT_EQ(out.str().find("\n\n"), std::string::npos);
}

TEST(CaptureJson, SettingsSamplesAndNullForUndetermined) {
    std::ostringstream out;
    WriteCaptureJson(SmallCapture(), out);
    const std::string text = out.str();
    EXPECT_NE(text.find("\"trigger\":{\"channel\":1,\"level_V\":0.25,\"slope\":\"rise\"}"), std::string::npos);
    // 1 V/div times the x10 probe gives 10 V/div, and position 127 puts 0 V at sample 128.
    EXPECT_NE(text.find("{\"channel\":2,\"volts_per_div\":10,\"probe\":10,\"zero_V_sample\":128}"), std::string::npos);
    EXPECT_NE(text.find("\"time_s\":[-1e-08,0,1e-08]"), std::string::npos);
    EXPECT_NE(text.find("\"ch1_V\":[-0.5,0,0.5],\"ch2_V\":[10,null,-10]"), std::string::npos);
    EXPECT_NE(text.find("\"measurements\":{\"ch1\":{\"peak_to_peak\":2,\"frequency\":null,"), std::string::npos);
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
}

double DoubleAt(const std::string& bytes, std::size_t offset) {
    double value;
    // Copied rather than read through a cast pointer, since a char buffer may not be aligned for a
    // double.
    std::memcpy(&value, bytes.data() + offset, sizeof value);  // the test host is little-endian
    return value;
}

TEST(CaptureNpy, AlignedHeaderShapeAndRowsOfTimeThenChannels) {
    Capture capture = SmallCapture();
    capture.frames.push_back(capture.frames[0]);
    std::ostringstream out;
    WriteCaptureNpy(capture, out);
    const std::string bytes = out.str();
    // The length is given because the literal ends in a zero byte, which a plain C string
    // conversion would drop.
    ASSERT_EQ(bytes.substr(0, 8), std::string("\x93NUMPY\x01\x00", 8));
    // The header length is a little-endian 16-bit number. The unsigned casts keep a byte of 0x80
    // or more from being sign-extended.
    const std::size_t headerLength = static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8;
    // Six magic bytes, two version bytes and two length bytes come before the header text.
    const std::size_t dataStart = 10 + headerLength;
    EXPECT_EQ(dataStart % 64, 0u);
    const std::string header = bytes.substr(10, headerLength);
    EXPECT_NE(header.find("'descr': '<f8'"), std::string::npos);
    EXPECT_NE(header.find("'shape': (2, 3, 3)"), std::string::npos);
    EXPECT_EQ(header.back(), '\n');
    ASSERT_EQ(bytes.size(), dataStart + 2 * 3 * 3 * 8);
    EXPECT_DOUBLE_EQ(DoubleAt(bytes, dataStart), -1e-8);          // frame 0, time[0]
    EXPECT_DOUBLE_EQ(DoubleAt(bytes, dataStart + 3 * 8), -0.5);   // frame 0, ch1[0]
    // Rows are time, ch1, ch2 with three samples each, so ch2[2] is double 2 * 3 + 2 = 8.
    EXPECT_DOUBLE_EQ(DoubleAt(bytes, dataStart + 8 * 8), -10.0);  // frame 0, ch2[2]
    EXPECT_TRUE(std::isnan(DoubleAt(bytes, dataStart + 7 * 8)));  // ch2[1]
    EXPECT_DOUBLE_EQ(DoubleAt(bytes, dataStart + 9 * 8), -1e-8);  // frame 1 starts with time again
}

TEST(MeasurementTable, OneBlockPerMeasuredChannelWithUnits) {
    std::ostringstream out;
    WriteMeasurementTable(SmallCapture(), out);
    EXPECT_NE(out.str().find("frame 0, CH1:\n  peak_to_peak        2.000 V\n  frequency           --\n"),
              std::string::npos)
        << out.str();
    EXPECT_EQ(out.str().find("CH2"), std::string::npos);
}

}  // namespace
}  // namespace qv::client
