// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// qvctl words the client's refusals as the flag that was wrong.
#include "flag_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "client_names.h"
#include "qv/client/engineering_value.h"
#include "qv/client/generator.h"
#include "qv/client/instrument.h"
#include "qv/client/tcp_target.h"
#include "qv/client/waveform_csv.h"

namespace qvctl {
namespace {

// Provokes refusals in the client library and checks the wording FlagText gives them. The first
// test runs a table of cases, each a callable that must throw RequestError and the exact text
// expected for it; the second covers a refusal that no flag caused. The texts are compared whole,
// so a change to a limit or to number formatting shows up here.
struct FlagCase {
    const char* name;
    std::function<void()> refused;
    std::string text;
};

TEST(FlagText, NamesTheFlagItsValueAndWhatItTakes) {
    // Turns a setter into a callable that applies it to a fresh default request and checks that,
    // so each generator case differs from the defaults in one field.
    const auto generator = [](auto set) {
        return [set] {
            GeneratorRequest request;
            set(request);
            CheckGeneratorRequest(request);
        };
    };
    const FlagCase cases[] = {
        {"slot", [] { Instrument::OnUsb(40); }, "--slot 40: slots are 0 to 31"},
        {"tcp form", [] { ResolveTcpTarget("localhost"); },
         "--tcp 'localhost': expected HOST:PORT, e.g. 192.168.1.20:5025"},
        {"tcp port", [] { ResolveTcpTarget("localhost:70000"); },
         "--tcp localhost:70000: the port must be a number from 1 to 65535"},
        {"frequency", generator([](GeneratorRequest& r) { r.frequencyHz = -1.0; }), "--freq -1.000 is outside 0.000 .. 4.295G"},
        {"amplitude", generator([](GeneratorRequest& r) { r.amplitudeVpp = 40.0; }), "--amp 40.00 is outside 0.000 .. 32.77"},
        {"duty", generator([](GeneratorRequest& r) { r.dutyPercent = 101.0; }), "--duty 101.0 is outside 0.000 .. 100.0"},
        {"number", [] { ParseEngineering("abc", "Hz", "--freq"); },
         "--freq: 'abc' is not a number of Hz (e.g. 2.5, 500m, 20n, 1k, 500mHz)"},
    };
    for (const FlagCase& c : cases) {
        try {
            c.refused();
            // Reached only when nothing was thrown. ADD_FAILURE records it and lets the remaining
            // cases run, where FAIL would leave the test.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const RequestError& error) {
            EXPECT_EQ(FlagText(error), c.text) << c.name;
        }
    }
}

TEST(FlagText, ARefusalWithoutAFlagKeepsTheClientsSentence) {
    try {
        // The first value is in range and the second is not, so the expected text also pins line
        // counting from 1.
        ParseWaveformCsv("0\n2\n");
        FAIL();
    } catch (const RequestError& error) {
        EXPECT_EQ(FlagText(error), "waveform line 2: 2 is outside -1..1");
    }
}

}  // namespace
}  // namespace qvctl
