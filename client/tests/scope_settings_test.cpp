// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The set-and-verify rule and the structured errors against a simulated
// instrument served over TCP in the test process.
#include "qv/client/scope_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "qv/client/errors.h"
#include "qv/client/scope_control.h"
#include "qv/client/tcp_target.h"
#include "qv/sim/instrument_host.h"
#include "qv/sim/tcp_server.h"

namespace qv::client {
namespace {

// Drives scope settings through the client library against a simulated instrument on a loopback
// TCP port, then checks the errors raised for requests that cannot be met. The fixture starts one
// server for the suite, and each test opens an Instrument on the same slot, sets values and reads
// them back. Failures of the instrument arrive as InstrumentError and unusable requests as
// RequestError, and the tests compare their fields rather than just the message. The last tests
// need no server.
constexpr int kSlot = 5;

class ScopeSettingsAgainstSim : public ::testing::Test {
protected:
    // One server for the suite: a library slot keeps its connection.
    static void SetUpTestSuite() { server_ = Serve(); }
    static void TearDownTestSuite() { server_->Stop(); }
    void SetUp() override {
        // The server outlives each test, so the model is put back to its default state here;
        // otherwise settings from one test would leak into the next.
        server_->host->With([](sim::Instrument& model) { model = sim::Instrument(sim::DefaultInstrumentState()); });
    }

    // The server's initialiser uses host, so host must stay declared first: members are
    // initialised in declaration order.
    struct Served {
        std::shared_ptr<sim::InstrumentHost> host = std::make_shared<sim::InstrumentHost>();
        // Port 0 lets the system pick a free port, so Target has to ask the server for the real
        // one, after Start.
        sim::TcpServer server{host, "127.0.0.1", 0};
        std::string Target() const { return "127.0.0.1:" + std::to_string(server.port()); }
        void Stop() { server.Stop(); }
    };
    static std::unique_ptr<Served> Serve() {
        auto served = std::make_unique<Served>();
        std::string error;
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(served->server.Start(&error)) << error;
        return served;
    }

    static std::string Target() { return server_->Target(); }
    static Instrument Open() { return Instrument::OnTcp(ResolveTcpTarget(Target()), kSlot); }

    static inline std::unique_ptr<Served> server_;
};

TEST_F(ScopeSettingsAgainstSim, AKeptSettingReadsBackAsSent) {
    const Instrument instrument = Open();
    // The channel argument counts from 0, so 1 is the second channel.
    EXPECT_EQ(SetScopeSetting(instrument, ScopeSetting::kVoltsIndex, 1, 7), 7);
    EXPECT_EQ(SetScopeSetting(instrument, ScopeSetting::kTimeIndex, 0, 12), 12);
    EXPECT_EQ(SetScopeSetting(instrument, ScopeSetting::kCoupling, 0, QV_COUPLING_AC), QV_COUPLING_AC);
    // Reads the settings afresh, so the check does not rest only on what each set returned.
    const ScopeSettings settings = ReadScopeSettings(instrument);
    EXPECT_EQ(settings.scale[1].voltsIndex, 7);
    EXPECT_EQ(settings.timeIndex, 12);
    EXPECT_EQ(settings.coupling[0], QV_COUPLING_AC);
}

// The position is kept on the instrument's coarser scale: 255 comes back as
// 254, which is kept, not refused.
TEST_F(ScopeSettingsAgainstSim, ACoarseScaleSettingMayComeBackNearTheValueSent) {
    const Instrument instrument = Open();
    const int stored = SetScopeSetting(instrument, ScopeSetting::kPosition, 0, 255);
    // With 254 stored the difference is 1, so the allowance for the position must be at least 1.
    // The volts index has no such allowance, as a neighbouring index would be another range.
    EXPECT_LE(255 - stored, KeptWithin(ScopeSetting::kPosition));
    EXPECT_EQ(KeptWithin(ScopeSetting::kVoltsIndex), 0);
}

// The library answers 0 for a set it could not make; here a channel it does
// not have, which it refuses without any traffic.
TEST_F(ScopeSettingsAgainstSim, ASetThatIsNotKeptNamesTheExportTheSlotAndBothValues) {
    const Instrument instrument = Open();
    constexpr int kNoSuchChannel = 2;
    try {
        SetScopeSetting(instrument, ScopeSetting::kVoltsIndex, kNoSuchChannel, 4);
        FAIL() << "a set answered with 0 was taken as kept";
    } catch (const InstrumentError& error) {
        const InstrumentDetails& d = error.details();
        EXPECT_EQ(d.exportName, "dsoQVSetCHVolt");
        EXPECT_EQ(d.slot, kSlot);
        EXPECT_EQ(d.where, "TCP " + Target() + " (slot 5)");
        EXPECT_EQ(d.asked, 4);
        EXPECT_EQ(d.answered, 0);
        // The status says why the library answered 0, which the number alone cannot.
        EXPECT_EQ(d.libraryStatus, QV_STATUS_BAD_ARGUMENT);
        EXPECT_EQ(d.place, Target());
        // With a reason from the library at hand, the sentence gives that reason and not the sent
        // and kept values.
        EXPECT_EQ(std::string(error.what()),
                  "could not set the volts/div of " + d.where + ": " + d.libraryReason + " (dsoQVSetCHVolt)");
        EXPECT_NE(d.libraryReason.find("channel"), std::string::npos) << d.libraryReason;
    }
    // A 0 asked for and a failure read alike; the next settings read shows which it was.
    EXPECT_EQ(SetScopeSetting(instrument, ScopeSetting::kVoltsIndex, kNoSuchChannel, 0), 0);
}

TEST_F(ScopeSettingsAgainstSim, ATriggerLevelOffTheScreenIsRefusedWithTheScreensSpan) {
    const Instrument instrument = Open();
    ScopeRequest request;
    request.voltsIndex[0] = 0;  // 10 mV/div: the screen spans a few tens of mV
    // Trigger channels count from 1, so this is the channel whose volts index was set at [0]
    // above.
    request.triggerChannel = 1;
    request.triggerLevelVolts = 5.0;
    try {
        ApplyScopeRequest(instrument, request);
        FAIL() << "an off-screen level was sent";
    } catch (const RequestError& error) {
        const RequestDetails& d = error.details();
        EXPECT_EQ(d.field, Field::kTriggerLevel);
        EXPECT_EQ(d.problem, Problem::kOffScreen);
        EXPECT_EQ(d.channel, 1);
        // The bounds are optional, so the test must stop here if they are absent, before they are
        // dereferenced.
        ASSERT_TRUE(d.bounds);
        // The span has 0 V inside it and ends below the 5 V asked for, which shows that it follows
        // the 10 mV/div in the request.
        EXPECT_LT(d.bounds->low, 0.0);
        EXPECT_GT(d.bounds->high, 0.0);
        EXPECT_LT(d.bounds->high, 5.0);
    }
}

TEST_F(ScopeSettingsAgainstSim, ReadingWithBothChannelsOffIsRefusedBeforeAnyRead) {
    const Instrument instrument = Open();
    ScopeSettings settings;
    // Set by hand rather than on the instrument, since the refusal depends on the settings passed
    // in.
    settings.on = {false, false};
    try {
        AcquireFrames(instrument, settings, 1, false, nullptr);
        FAIL();
    } catch (const RequestError& error) {
        EXPECT_EQ(error.details().problem, Problem::kNoneEnabled);
    }
}

TEST_F(ScopeSettingsAgainstSim, AFrameReadGivesEveryChannelThatIsOnAFullRecord) {
    const Instrument instrument = Open();
    SetScopeSetting(instrument, ScopeSetting::kChannelOn, 0, 1);
    SetScopeSetting(instrument, ScopeSetting::kChannelOn, 1, 0);
    // The read below is steered by settings.on, so the switches are taken from the instrument
    // after both sets. The two assertions then make sure that the case has one channel on and one
    // off.
    const ScopeSettings settings = ReadScopeSettings(instrument);
    ASSERT_TRUE(settings.on[0]);
    ASSERT_FALSE(settings.on[1]);
    SampleFrame frame;
    ASSERT_TRUE(ReadSampleFrame(instrument, settings.on, true, frame));
    EXPECT_EQ(frame.samples[0].size(), std::size_t{QV_FRAME_LENGTH});
    // A channel that is off gives an empty vector, not a record of zeros.
    EXPECT_TRUE(frame.samples[1].empty());
}

TEST(ScopeSettingExports, EverySettingNamesItsExportAndWhetherEachChannelHasOne) {
    EXPECT_STREQ(ExportOf(ScopeSetting::kChannelOn), "dsoQVSetCHOnOff");
    EXPECT_STREQ(ExportOf(ScopeSetting::kYtFormat), "dsoQVSetYTFormat");
    int perChannel = 0;
    // Relies on the settings being numbered from 0 without gaps up to kScopeSettingCount.
    for (int i = 0; i < kScopeSettingCount; ++i) {
        const auto setting = static_cast<ScopeSetting>(i);
        EXPECT_EQ(std::string(ExportOf(setting)).rfind("dsoQVSet", 0), 0u) << i;
        perChannel += IsChannelSetting(setting) ? 1 : 0;
    }
    // Adding or removing a setting that each channel has changes this number.
    EXPECT_EQ(perChannel, 6);
}

// One request that must be refused; name only labels the failure messages, and call delays the
// request until it runs inside the try block.
struct RefusedRequest {
    const char* name;
    std::function<void()> call;
    Field field;
    Problem problem;
};

TEST(RequestErrors, SayWhichFieldAndWhatWasWrongWithIt) {
    // QV_SLOT_COUNT is one past the last slot, so it is the smallest number that is too high. The
    // .invalid top-level domain is reserved and has no hosts, so that lookup fails on any properly
    // set up network.
    const RefusedRequest cases[] = {
        {"slot", [] { Instrument::OnUsb(QV_SLOT_COUNT); }, Field::kSlot, Problem::kOutOfRange},
        {"no colon", [] { ResolveTcpTarget("localhost"); }, Field::kTcpTarget, Problem::kMalformed},
        {"port", [] { ResolveTcpTarget("localhost:0"); }, Field::kTcpTarget, Problem::kBadPort},
        {"host", [] { ResolveTcpTarget("no-such-host.invalid:5025"); }, Field::kTcpTarget, Problem::kUnknownHost},
    };
    for (const RefusedRequest& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const RequestError& error) {
            EXPECT_EQ(error.details().field, c.field) << c.name;
            EXPECT_EQ(error.details().problem, c.problem) << c.name;
            // The message must not contain a command-line option name, which would start with two
            // dashes.
            EXPECT_EQ(std::string(error.what()).find("--"), std::string::npos) << c.name << ": " << error.what();
        }
    }
}

TEST(RequestErrors, ASlotOutsideTheTableCarriesTheTablesBounds) {
    try {
        // The target is built by hand to skip name resolution, so the slot is the only thing wrong
        // with the call.
        Instrument::OnTcp(TcpTarget{"127.0.0.1:1", 0x7F000001u, 1}, -1);
        FAIL();
    } catch (const RequestError& error) {
        ASSERT_TRUE(error.details().bounds);
        EXPECT_EQ(error.details().given, "-1");
        EXPECT_EQ(error.details().bounds->low, 0.0);
        // The upper bound is inclusive: it is the last usable slot, not the count.
        EXPECT_EQ(error.details().bounds->high, QV_SLOT_COUNT - 1.0);
    }
}

}  // namespace
}  // namespace qv::client
