// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// An instrument's failure in the user's words: what they asked of which
// instrument and why, with the export's name last for the logs.
#include "qv/client/errors.h"

#include <gtest/gtest.h>

namespace qv::client {
namespace {

InstrumentDetails Failure(const char* exportName) {
    InstrumentDetails d;
    d.exportName = exportName;
    d.where = "TCP 127.0.0.1:1 (slot 0)";
    d.place = "127.0.0.1:1";
    return d;
}

TEST(InstrumentErrorSentence, SaysWhatFailedThenWhyThenTheExport) {
    InstrumentDetails connect = Failure("dsoQVDeviceConnect");
    connect.reason = "no instrument answers";
    connect.libraryReason = "connect to 127.0.0.1:1 refused: Connection refused";
    EXPECT_STREQ(InstrumentError(connect).what(),
                 "could not connect to TCP 127.0.0.1:1 (slot 0): no instrument answers: connect to 127.0.0.1:1 "
                 "refused: Connection refused (dsoQVDeviceConnect)");

    InstrumentDetails kept = Failure("dsoQVSetTimeDiv");
    kept.asked = 5;
    kept.answered = 4;
    EXPECT_STREQ(InstrumentError(kept).what(),
                 "could not set the time/div of TCP 127.0.0.1:1 (slot 0): sent 5, kept 4 (dsoQVSetTimeDiv)");
}

TEST(InstrumentErrorSentence, EveryExportTheClientCallsHasItsAction) {
    for (const char* name : {"dsoQVDeviceConnect", "dsoInitHard", "dsoQVGetSourceData", "dsoQVSetCHVolt",
                             "dsoQVSetTriggerVPos", "dsoGetDMMData", "ddsSDKOffset", "dsoUpdateFPGA"}) {
        EXPECT_NE(ActionOf(name), "use") << name;
    }
    EXPECT_EQ(ActionOf("dsoNoSuchExport"), "use");
}

}  // namespace
}  // namespace qv::client
