// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// An index of 32 or more gives each export's failure value and touches
// nothing: no buffer of the caller, no slot, no instrument.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "QVHardDll.h"
#include "usb_instrument_setup.h"

namespace qv::hard {
namespace {

// Calls a table of exports with indexes beyond the device table and checks the three things that
// must hold: the failure value comes back, the caller's buffer keeps its fill, and the instrument
// is not reached. Each row of Cases wraps one export so that a single loop can drive them with the
// same index and buffer. The fill value is nonzero, so an export that cleared its output before
// checking the index would be noticed.
constexpr std::uint8_t kUntouched = 0xAB;

// Results travel as double so that exports with different number types fit one signature; the
// expected values 0 and -12 convert exactly.
struct Case {
    const char* name;
    // Calls the export with `dev` and a buffer of 4096 bytes of kUntouched.
    std::function<double(std::uint16_t dev, std::uint8_t* buffer)> call;
    double failure;
};

template <typename T>
T* As(std::uint8_t* buffer) {
    // The offsets added to the buffer must suit the element type, which is why the rows use 8 and
    // 10 for 16-bit values and 2048 for 16-bit values and floats.
    return reinterpret_cast<T*>(buffer);
}

const std::vector<Case>& Cases() {
    // Built once, on the first call, and shared afterwards. The failure value is part of each row
    // because it differs between exports: most give 0, IsAutomotive and DdsExist give -12.
    static const std::vector<Case> cases = {
        {"GetDevPath", [](std::uint16_t d, std::uint8_t* b) { return dsoGetDevPath(d, As<char>(b)); }, 0},
        {"ReadAllSet", [](std::uint16_t d, std::uint8_t* b) { return dsoQVReadAllSet(d, b, 0); }, 0},
        {"GetSTMID", [](std::uint16_t d, std::uint8_t* b) { return dsoGetSTMID(d, As<char>(b)); }, 0},
        {"DeviceName", [](std::uint16_t d, std::uint8_t* b) { return dsoDeviceName(d, As<char>(b), 0); }, 0},
        {"ButtonKeys",
         [](std::uint16_t d, std::uint8_t* b) { return dsoSetButtonTest(d, QV_KEY_TEST_MODE(3), b); }, 0},
        {"IsAutomotive", [](std::uint16_t d, std::uint8_t*) { return dsoIsAutomotive(d); }, -12},
        {"DeviceSN", [](std::uint16_t d, std::uint8_t* b) { return dsoDeviceSN(d, As<char>(b), 0); }, 0},
        {"ArmVersion", [](std::uint16_t d, std::uint8_t* b) { return dsoGetArmVersion(d, As<char>(b)); }, 0},
        {"FpgaVersion", [](std::uint16_t d, std::uint8_t* b) { return dsoGetFPGAVersion(d, As<int16_t>(b)); }, 0},
        {"GetDeviceCali", [](std::uint16_t d, std::uint8_t* b) { return dsoGetDeviceCali(d, As<float>(b), 1); }, 0},
        {"ZeroCaliRead", [](std::uint16_t d, std::uint8_t* b) { return dsoZeroCali(d, b, 0); }, 0},
        {"DMMData",
         [](std::uint16_t d, std::uint8_t* b) {
             // The double takes bytes 0 to 7, and the two 16-bit values follow at 8 and 10, so the
             // three outputs do not overlap.
             return dsoGetDMMData(d, As<double>(b), As<int16_t>(b + 8), As<int16_t>(b + 10));
         },
         0},
        {"DdsExist", [](std::uint16_t d, std::uint8_t*) { return ddsSDKExist(d); }, -12},
        {"DdsFre", [](std::uint16_t d, std::uint8_t*) { return ddsSDKFre(d, 5, 0); }, 0},
        {"SetCHVolt", [](std::uint16_t d, std::uint8_t*) { return dsoQVSetCHVolt(d, 3, 0, 1); }, 0},
        {"MeasureResult", [](std::uint16_t d, std::uint8_t*) { return dsoQVGetMeasureResult(d, 0, 1); }, 0},
        {"GetGetMeasure",
         [](std::uint16_t d, std::uint8_t* b) {
             // This export returns nothing, so the row supplies 0.0 itself and its real check is
             // the untouched buffer.
             dsoQVGetGetMeasure(d, As<double>(b));
             return 0.0;
         },
         0},
        {"SourceData",
         [](std::uint16_t d, std::uint8_t* b) {
             // Each channel gets half of the buffer: 1000 values of 2 bytes are 2000 bytes, within
             // 2048. The 500 floats of RealData come to the same size.
             return dsoQVGetSourceData(d, As<int16_t>(b), As<int16_t>(b + 2048), 1000);
         },
         0},
        {"RealData",
         [](std::uint16_t d, std::uint8_t* b) { return dsoQVGetRealData(d, As<float>(b), As<float>(b + 2048), 500); },
         0},
        {"SampleRate", [](std::uint16_t d, std::uint8_t*) { return dsoGetSampleRate(d); }, 0},
    };
    return cases;
}

TEST(OutOfRangeIndex, GivesTheFailureValueAndWritesNothing) {
    // The instrument sits in slot 0 on purpose: index 32 wrapped to the table size would reach it
    // and show up in the counts below.
    test::UsbInstrumentSetup usb(0);
    for (const Case& c : Cases()) {
        for (const std::uint16_t dev : {std::uint16_t{32}, std::uint16_t{0xFFFF}}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(dev);
            // A fresh buffer for each call keeps a write by one export from being blamed on the
            // next.
            std::vector<std::uint8_t> buffer(4096, kUntouched);
            EXPECT_EQ(c.call(dev, buffer.data()), c.failure);
            EXPECT_EQ(buffer, std::vector<std::uint8_t>(4096, kUntouched));
        }
    }
    // Checked once after the loop, so the zeros cover each row with both indexes.
    EXPECT_EQ(usb.instrument().Opens(), 0);
    EXPECT_EQ(usb.bus().ListCalls(), 0);
}

}  // namespace
}  // namespace qv::hard
