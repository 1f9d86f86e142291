// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The numbers QVHardDll computes, held to the same bits on every platform: fixed inputs
// (frames from an integer generator, every scale index, every DMM exponent) through the
// exports and the codecs, hashed over their output bytes and compared with values
// committed here. Linux, 64-bit and 32-bit Windows must all give these hashes; a
// platform's libm or x87 arithmetic leaking into a result shows as a changed hash.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "../../../common/tests/bit_hash.h"
#include "QVHardDll.h"
#include "core/device_table.h"
#include "scope/division_scales.h"
#include "scope/measurements.h"
#include "scope/reconstruction.h"
#include "scope_test_support.h"
#include "services/calibration_codec.h"
#include "services/dds_codec.h"
#include "services/dmm_codec.h"
#include "usb_instrument_setup.h"

namespace qv::hard {
namespace {

using qv::common::test::BitHash;
using test::Bytes;

// Frame bytes from integers alone: a triangle, a square burst, noise and clipped runs.
Bytes GoldenFrame(std::size_t bytes, unsigned seed) {
    Bytes frame(bytes);
    unsigned x = seed;
    for (std::size_t i = 0; i < bytes; ++i) {
        // Unsigned arithmetic wraps by definition, so with a 32-bit unsigned the sequence is the
        // same on every platform. Changing the seed or these constants changes the committed
        // hashes.
        x = x * 1103515245u + 12345u;
        // The low bits of such a generator repeat quickly, so the noise of -4 to 4 is taken from
        // the upper half.
        const int noise = static_cast<int>((x >> 16) % 9) - 4;
        const int phase = static_cast<int>(i % 74);
        // The triangle has a period of 74 bytes and runs from 60 up to 60 + 37 x 4 = 208 and back,
        // before noise.
        int v = 60 + (phase < 37 ? phase : 74 - phase) * 4 + noise;
        // The last 19 of every 300 bytes alternate between 260 and -5, which the next line clips
        // to 255 and 0, so the hashes also cover samples at both ends of the range.
        if (i % 300 > 280) v = i % 2 == 0 ? 260 : -5;
        frame[i] = static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    }
    return frame;
}

TEST(GoldenBits, FramesThroughTheExportsAtEveryInterpolatingTimeBase) {
    BitHash source, volts, measures, rates;
    for (std::uint8_t timeDiv = 0; timeDiv <= 8; ++timeDiv)
        for (const int channels : {1, 2, 3})
            for (const float h : {0.5f, 0.2f}) {
                test::UsbInstrumentSetup usb(1);
                ScopeSettings& s = DeviceAt(1).scope;
                // channels is a bit mask here, not a count: 1 and 2 switch on one channel each,
                // and 3 both.
                s.chOnOff[0] = channels & 1 ? 1 : 0;
                s.chOnOff[1] = channels & 2 ? 1 : 0;
                s.timeDiv = timeDiv;
                s.triggerHPos = h;
                s.triggerVPos = 131;
                // The slope follows h and so takes both values; the comparison with 0.3 avoids
                // testing a float for equality.
                s.triggerSlope = h < 0.3f ? 1 : 0;
                s.triggerSource = channels == 2 ? 1 : 0;
                // The two channels walk the volt indices in opposite directions, 1 up to 9 and 9
                // down to 1, so they differ except at time base 4, where both are 5.
                s.chVolt[0] = static_cast<std::uint8_t>(timeDiv + 1);
                s.chVolt[1] = static_cast<std::uint8_t>(9 - timeDiv);
                s.chPos[0] = 127;
                s.chPos[1] = static_cast<std::uint8_t>(90 + timeDiv);
                test::UsbFrameServer server;
                *server.frame = GoldenFrame(2400, timeDiv * 7u + static_cast<unsigned>(channels));
                server.Attach(usb.instrument());

                // The arrays start at zero, so a disabled channel adds a fixed run of zeros to the
                // hash.
                std::vector<std::int16_t> a(1200), b(1200);
                ASSERT_EQ(dsoQVGetSourceData(1, s.chOnOff[0] ? a.data() : nullptr, s.chOnOff[1] ? b.data() : nullptr,
                                             1200), 1);
                source.add_all(a.data(), a.size());
                source.add_all(b.data(), b.size());
                // The table is not initialised and all 26 values are hashed, so the export has to
                // fill every one for the hash to be repeatable.
                double table[26];
                dsoQVGetGetMeasure(1, table);
                measures.add_all(table, 26);
                std::vector<float> va(1200), vb(1200);
                ASSERT_EQ(dsoQVGetRealData(1, s.chOnOff[0] ? va.data() : nullptr, s.chOnOff[1] ? vb.data() : nullptr,
                                           1200), 1);
                volts.add_all(va.data(), va.size());
                volts.add_all(vb.data(), vb.size());
                rates.add(dsoGetSampleRate(1));
            }
    // Each stage has its own hash, so a mismatch tells whether samples, volts, measurements or
    // rates changed. The values also depend on the order of the loops and of the add calls.
    EXPECT_EQ(source.value(), 0x7c16ac8113fa212bu);
    EXPECT_EQ(volts.value(), 0x23275ef031954650u);
    EXPECT_EQ(measures.value(), 0x28ebf355f59f1857u);
    EXPECT_EQ(rates.value(), 0xa51cb1c1a7469b49u);
}

TEST(GoldenBits, ScalesRatiosAndMeasurementsOfEveryIndex) {
    BitHash scales, measures;
    // Every value a byte can hold is used, so the results for indices beyond the real settings are
    // fixed as well.
    for (int i = 0; i < 256; ++i) {
        const auto index = static_cast<std::uint8_t>(i);
        scales.add(NanosecondsPerDivision(index));
        scales.add(MillivoltsPerDivision(index));
        scales.add(InterpolationRatio(index, 1));
        scales.add(InterpolationRatio(index, 2));
    }
    const Bytes frame = GoldenFrame(1200, 5);
    std::vector<std::int16_t> samples(frame.begin(), frame.end());
    for (std::uint8_t volt = 0; volt <= 12; ++volt)
        for (std::uint8_t timeDiv = 0; timeDiv <= 31; timeDiv = static_cast<std::uint8_t>(timeDiv + 3)) {
            double row[kMeasureItemCount];
            std::vector<std::uint8_t> records(kMeasureRecordsCapacity);
            ComputeMeasurements(samples.data(), 1200, 0, 127, volt, timeDiv, 0x1FFF, row, records.data(),
                                records.size());
            measures.add_all(row, kMeasureItemCount);
        }
    // The ratios whose table arguments correct_sine_test proves correctly rounded.
    std::set<double> interpolating;
    for (int i = 0; i < 256; ++i)
        for (const int channels : {1, 2}) {
            const double r = InterpolationRatio(static_cast<std::uint8_t>(i), channels);
            // Ratios of 1 or less, such as 0.8 and 0.4, are left out.
            if (r > 1.0) interpolating.insert(r);
        }
    // The set compares doubles exactly: a ratio off by its last bit would appear as an extra
    // element and fail here.
    EXPECT_EQ(interpolating, (std::set<double>{2.0, 4.0, 8.0, 16.0, 20.0, 40.0, 80.0, 160.0}));
    EXPECT_EQ(scales.value(), 0xeca25e5bfe31e1fdu);
    EXPECT_EQ(measures.value(), 0xbc22a3b3e207fe0du);
}

TEST(GoldenBits, MultimeterGeneratorAndCalibrationConversions) {
    BitHash dmmValues, dds, calibration;
    // The loop covers all 256 values of the signed exponent byte, each with six prefixes, 1536
    // readings in all.
    for (int e = -128; e <= 127; ++e)
        for (std::uint8_t prefix = 0; prefix <= 5; ++prefix) {
            Reply r;
            r.received = 64;
            r.bytes[6] = static_cast<std::uint8_t>(e);
            r.bytes[5] = static_cast<std::uint8_t>(e & 1);
            // Adding 128 keeps the operand of % from being negative, so each digit is 0 to 9: e =
            // -128 gives 0, 3, 6, 9.
            for (int d = 0; d < 4; ++d) r.bytes[7 + d] = static_cast<std::uint8_t>((e + 128 + 3 * d) % 10);
            r.bytes[11] = prefix;
            dmmValues.add(dmm::DecodeReading(r).value);
        }
    for (int i = -40000; i <= 40000; i += 7) {
        // Dividing by a power of two is exact in float, so the input itself cannot differ between
        // platforms. The range reaches about 1.22 on both sides and so includes samples beyond
        // full scale.
        const float x = static_cast<float>(i) / 32768.0f;
        dds.add(dds::ConvertSample(x));
        calibration.add(calibration::ToFixed(x, 1000.0));
        calibration.add(calibration::ToFixed(x * 3.0f, 65535.0 / 3.3));
    }
    for (std::uint32_t raw = 0; raw <= 0xFFFF; raw += 13)
        for (const std::uint8_t type : {0, 1}) {
            Reply r;
            PutLe16(&r.bytes[wire::kReplyDataOffset], raw);
            // The second word is the complement of the first, so the two decoded values come from
            // different inputs in each reply.
            PutLe16(&r.bytes[wire::kReplyDataOffset + 2], 0xFFFF - raw);
            float values[2];
            // Both elements are hashed, so the decoder must set both for either type.
            calibration::DecodeRead(type, r, values);
            calibration.add_all(values, 2);
        }
    EXPECT_EQ(dmmValues.value(), 0x76f611e78a7a5a64u);
    EXPECT_EQ(dds.value(), 0xc175e5c5e51154d0u);
    EXPECT_EQ(calibration.value(), 0x9de393ee44ae4803u);
}

}  // namespace
}  // namespace qv::hard
