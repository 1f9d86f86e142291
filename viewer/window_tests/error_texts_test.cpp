// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The window's error lines say what failed in the user's words; the
// library's export names stay in the log.
#include <gtest/gtest.h>

#include "client_texts.h"
#include "qv/client/instrument.h"
#include "qv/client/tcp_target.h"

namespace qvscope {
namespace {

TEST(ErrorTexts, AFailedConnectSaysWhereAndWhyWithoutTheExport) {
    try {
        qv::client::Instrument::OnTcp(qv::client::ResolveTcpTarget("127.0.0.1:1"));
        FAIL() << "nothing listens on port 1";
    } catch (const qv::client::InstrumentError& error) {
        const std::string text = InstrumentText(error.details()).toStdString();
        EXPECT_TRUE(text.starts_with("Could not connect to 127.0.0.1:1: no instrument answers (")) << text;
        EXPECT_NE(text.find("refused"), std::string::npos) << text;
        EXPECT_EQ(text.find("dso"), std::string::npos) << text;
        EXPECT_EQ(text.find("slot"), std::string::npos) << text;
    }
}

TEST(ErrorTexts, ASetNotKeptSaysWhatWasSentAndKept) {
    qv::client::InstrumentDetails d;
    d.exportName = "dsoQVSetCHVolt";
    d.where = "USB slot 0";
    d.place = "USB slot 0";
    d.asked = 5;
    d.answered = 4;
    EXPECT_EQ(InstrumentText(d).toStdString(), "Could not set the volts/div of USB slot 0: it was sent 5 and kept 4.");
}

}  // namespace
}  // namespace qvscope
