// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/client/sigrok_session.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include "qv/portable/temp_directory.h"
#include "qv/testing/sigrok_cli.h"

namespace qv::client {
namespace {

using Parts = std::vector<std::pair<std::string, std::string>>;

// A zip of the parts as given, for files sigrok would never write.
std::vector<std::uint8_t> ZipOf(const Parts& parts) {
    zip_error_t error;
    zip_error_init(&error);
    // A null buffer of zero bytes starts as an empty in-memory file that grows as the archive is
    // written to it. ZIP_TRUNCATE below makes libzip start a new archive there instead of looking
    // for one to read.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    // The archive owns the source once opened and drops its reference in zip_close. This extra
    // reference keeps the written bytes readable afterwards, and the zip_source_free at the end
    // gives it back.
    zip_source_keep(buffer);
    for (const auto& [name, bytes] : parts) {
        // The last argument of zip_source_buffer, 0, leaves the bytes owned by the caller. libzip
        // reads them only in zip_close, so `parts` must live and stay unchanged until then; the
        // loop therefore binds by reference and makes no copies.
        zip_file_add(archive, name.c_str(), zip_source_buffer(archive, bytes.data(), bytes.size(), 0), 0);
    }
    // Only here is the archive written into the buffer; reading it any earlier would find none of
    // the parts.
    zip_close(archive);
    zip_source_open(buffer);
    // The position at the end is the archive's size, which sizes the vector; the second seek goes
    // back so that the read starts at the first byte.
    zip_source_seek(buffer, 0, SEEK_END);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(zip_source_tell(buffer)));
    zip_source_seek(buffer, 0, SEEK_SET);
    zip_source_read(buffer, out.data(), out.size());
    zip_source_close(buffer);
    zip_source_free(buffer);
    return out;
}

std::string Floats(std::initializer_list<float> values) {
    std::string bytes;
    for (float v : values) bytes.append(reinterpret_cast<const char*>(&v), 4);  // the test host is little-endian
    return bytes;
}

// Valid metadata for a single analog channel, whose samples belong in the parts 'analog-1-1-N'. A
// case using it is thus refused for the other parts of its zip, not for this text.
const std::string kMetadata = "[global]\nsigrok version=0.5.2\n\n[device 1]\nsamplerate=1 MHz\ntotal analog=1\nanalog1=CH1\n";

// A session the writer accepts, which the refusal tests spoil in one field at a time. Its channels
// differ in length (7 and 2 values), one name holds a space and parentheses, and the values
// include those that a detour through text or arithmetic could change: a negative zero, the
// smallest denormal, the largest float and infinity.
SigrokSession TwoChannels() {
    SigrokSession session;
    session.sampleRate = 100'000'000;
    session.analog = {{"CH1", {0.0f, -0.0f, 1.5f, -2.25e-3f, std::numeric_limits<float>::denorm_min(),
                               std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity()}},
                      {"R1 (CH2)", {0.1f, 0.2f}}};
    session.deviceKeys = {{std::string(kSampleIntervalKey), "1.0000000000000001e-08"}, {"qv volts per div 2", "0.5"}};
    return session;
}

TEST(SigrokSession, RoundTripKeepsEveryBitNamesAndExtraKeys) {
    SigrokSession written = TwoChannels();
    // NaN is added only here, as the eighth value of CH1, because it never equals itself and needs
    // the bytewise comparison below.
    written.analog[0].values.push_back(std::numeric_limits<float>::quiet_NaN());
    const SigrokSession read = ReadSigrokSession(SigrokSessionBytes(written));
    EXPECT_EQ(read.sampleRate, written.sampleRate);
    ASSERT_EQ(read.analog.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(read.analog[k].name, written.analog[k].name);
        ASSERT_EQ(read.analog[k].values.size(), written.analog[k].values.size());
        // Comparing bytes is stricter than == on floats, which would take -0.0f for 0.0f and would
        // reject a NaN even when every bit of it was kept.
        EXPECT_EQ(std::memcmp(read.analog[k].values.data(), written.analog[k].values.data(),
                              written.analog[k].values.size() * 4),
                  0);
    }
    EXPECT_EQ(read.deviceKeys, written.deviceKeys);
    // Key() gives a pointer that is null for an absent key, so this has to stop the test before
    // the next line dereferences it.
    ASSERT_NE(read.Key("qv volts per div 2"), nullptr);
    EXPECT_EQ(*read.Key("qv volts per div 2"), "0.5");
    EXPECT_EQ(read.Key("qv nothing"), nullptr);
    EXPECT_TRUE(read.notes.empty());
}

TEST(SigrokSession, ReadsWhatSigrokCliWrote) {
    const SigrokSession two = ReadSigrokSessionFile(QV_SIGROK_FIXTURES "/two_analog.sr");
    EXPECT_EQ(two.sampleRate, 1'000'000u);
    ASSERT_EQ(two.analog.size(), 2u);
    EXPECT_EQ(two.analog[0].name, "A0");
    EXPECT_EQ(two.analog[1].name, "A1");
    ASSERT_EQ(two.analog[0].values.size(), 16u);
    ASSERT_EQ(two.analog[1].values.size(), 16u);
    // A square wave that changes sign every five samples: i = 0 to 4 give -10, 5 to 9 give 10, 10
    // to 14 give -10 again and 15 gives 10.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(two.analog[0].values[i], (i / 5) % 2 == 0 ? -10.0f : 10.0f) << i;
    // A sine of amplitude 10 with a period of 20 samples, so i = 5 is its peak. The tolerance is
    // there because the file holds floats while the expected value is computed in double.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(two.analog[1].values[i], 10.0 * std::sin(i * M_PI / 10), 1e-5) << i;

    // Logic channels come first and push the analog one's number up (analog9).
    const SigrokSession mixed = ReadSigrokSessionFile(QV_SIGROK_FIXTURES "/logic_and_analog.sr");
    EXPECT_EQ(mixed.sampleRate, 200'000u);
    ASSERT_EQ(mixed.analog.size(), 1u);
    EXPECT_EQ(mixed.analog[0].name, "A1");
    EXPECT_EQ(mixed.analog[0].values.size(), 8u);
    EXPECT_FLOAT_EQ(mixed.analog[0].values[5], 10.0f);
    // The eight channels share one note with their count; they do not get a note each.
    ASSERT_EQ(mixed.notes.size(), 1u);
    EXPECT_EQ(mixed.notes[0], "8 logic channels left out: only analog ones are read");
    // Keys that the reader takes into its own fields, such as samplerate, must not turn up again
    // as extra device keys.
    EXPECT_TRUE(mixed.deviceKeys.empty());
}

TEST(SigrokSession, ChunksFollowInNumberOrderAndRatesInSigroksWords) {
    // Covers a unit with a prefix, a fraction that only becomes whole after scaling (12.5 *
    // 1,000,000 = 12,500,000) and a bare number, which counts as hertz.
    const struct {
        const char* rate;
        std::uint64_t hertz;
    } rates[] = {{"200 kHz", 200'000}, {"12.5 MHz", 12'500'000}, {"1 GHz", 1'000'000'000}, {"1000", 1000}, {"1 Hz", 1}};
    for (const auto& rate : rates) {
        Parts parts = {{"version", "2"},
                       {"metadata", "[device 1]\nsamplerate=" + std::string(rate.rate) + "\ntotal analog=1\nanalog1=X\n"}};
        // Each chunk holds one sample equal to its own number, so the order of the values shows
        // the order in which the chunks were joined. Eleven are needed because names sorted as
        // text would give 1, 10, 11, 2, while chunks 1 to 9 alone would look right under either
        // order.
        for (int chunk = 1; chunk <= 11; ++chunk) {
            parts.emplace_back("analog-1-1-" + std::to_string(chunk), Floats({float(chunk)}));
        }
        const SigrokSession read = ReadSigrokSession(ZipOf(parts));
        EXPECT_EQ(read.sampleRate, rate.hertz) << rate.rate;
        ASSERT_EQ(read.analog[0].values.size(), 11u);
        for (int i = 0; i < 11; ++i) EXPECT_EQ(read.analog[0].values[i], float(i + 1));  // 10 after 9, not after 1
    }
}

TEST(SigrokSession, BrokenFilesAreRefusedWithTheirReason) {
    const std::string one = Floats({1.0f});
    // `reason` is a fragment looked for in the exception's message, so the rest of the wording may
    // change freely. Some inputs have more than one defect, which also fixes the order of the
    // checks: the version '3' case has no samples either, yet the version must be what is
    // reported.
    const struct {
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {{'P', 'K', 3, 4, 0, 0}, "not a zip"},
        {{}, "not a sigrok session"},  // libzip takes no bytes as an empty zip
        {ZipOf({{"metadata", kMetadata}, {"analog-1-1-1", one}}), "no 'version'"},
        {ZipOf({{"version", "3"}, {"metadata", kMetadata}}), "version '3' is not 2"},
        {ZipOf({{"version", "1"}, {"metadata", kMetadata}}), "logic channels only"},
        {ZipOf({{"version", "2"}, {"analog-1-1-1", one}}), "no 'metadata'"},
        {ZipOf({{"version", "2"}, {"metadata", "[device 1\nsamplerate=1\n"}}), "line 1: an unclosed [group]"},
        {ZipOf({{"version", "2"}, {"metadata", "[device 1]\nsamplerate 1\n"}}), "line 2: neither"},
        {ZipOf({{"version", "2"}, {"metadata", "samplerate=1\n"}}), "a key before any [group]"},
        {ZipOf({{"version", "2"}, {"metadata", "[global]\nx=1\n"}}), "no [device 1]"},
        {ZipOf({{"version", "2"}, {"metadata", "[device 1]\ntotal analog=1\nanalog1=A\n"}}), "no samplerate"},
        {ZipOf({{"version", "2"}, {"metadata", "[device 1]\nsamplerate=fast\ntotal analog=1\nanalog1=A\n"}}),
         "samplerate 'fast'"},
        {ZipOf({{"version", "2"}, {"metadata", "[device 1]\nsamplerate=0\ntotal analog=1\nanalog1=A\n"}}), "samplerate '0'"},
        {ZipOf({{"version", "2"}, {"metadata", "[device 1]\nsamplerate=5 parsecs\ntotal analog=1\nanalog1=A\n"}}),
         "samplerate '5 parsecs'"},
        {ZipOf({{"version", "2"}, {"metadata", "[device 1]\nsamplerate=1\ntotal analog=two\n"}}), "not a count"},
        {ZipOf({{"version", "2"}, {"metadata", "[device 1]\nsamplerate=1\ntotal analog=2\nanalog1=A\n"}}),
         "counts 2 analog channels and names 1"},
        {ZipOf({{"version", "2"}, {"metadata", "[device 1]\nsamplerate=1\nanalogx=A\n"}}), "'analogx' is no analog channel"},
        {ZipOf({{"version", "2"}, {"metadata", "[device 1]\nsamplerate=1\ntotal probes=8\nprobe1=D0\n"}}),
         "logic channels only"},
        {ZipOf({{"version", "2"}, {"metadata", "[device 1]\nsamplerate=1\n"}}), "no analog channel"},
        {ZipOf({{"version", "2"}, {"metadata", kMetadata}}), "no samples of channel CH1 ('analog-1-1-1')"},
        {ZipOf({{"version", "2"}, {"metadata", kMetadata}, {"analog-1-1-1", "abcdef"}}), "6 bytes, not whole 4-byte"},
    };
    for (const auto& c : cases) {
        try {
            ReadSigrokSession(c.bytes);
            // ADD_FAILURE records the failure and lets the loop go on to the remaining cases,
            // where FAIL would leave the test. An exception of another type is not caught here and
            // fails the test as well.
            ADD_FAILURE() << "taken: " << c.reason;
        } catch (const SigrokSessionError& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
    // A file cut short loses its central directory.
    std::vector<std::uint8_t> cut = SigrokSessionBytes(TwoChannels());
    cut.resize(cut.size() / 2);
    EXPECT_THROW(ReadSigrokSession(cut), SigrokSessionError);
}

TEST(SigrokSession, WriterRefusesWhatTheFormatCannotHold) {
    // The rate is set to a valid value, so the lack of channels is the only thing left to refuse.
    SigrokSession empty;
    empty.sampleRate = 1;
    EXPECT_THROW(SigrokSessionBytes(empty), SigrokSessionError);
    SigrokSession noRate = TwoChannels();
    noRate.sampleRate = 0;
    EXPECT_THROW(SigrokSessionBytes(noRate), SigrokSessionError);
    SigrokSession badName = TwoChannels();
    // Metadata is made of lines, so this name would end its own 'analog1=' line and open a second
    // device group.
    badName.analog[0].name = "CH1\n[device 2]";
    EXPECT_THROW(SigrokSessionBytes(badName), SigrokSessionError);
    SigrokSession badKey = TwoChannels();
    // Written as 'a=b=c', this pair could not be told from a key 'a' with the value 'b=c'.
    badKey.deviceKeys.emplace_back("a=b", "c");
    EXPECT_THROW(SigrokSessionBytes(badKey), SigrokSessionError);
    EXPECT_THROW(ReadSigrokSessionFile("/nonexistent/x.sr"), SigrokSessionError);
}

// The rate is 1 / interval rounded to a whole number: 3e-9 s gives 333,333,333.33 and so
// 333,333,333. An interval of 10 s gives 0.1, which would round to 0, a rate the writer refuses,
// so the result never goes below 1 in these cases; an interval of zero gives 1 too.
TEST(SigrokSession, SampleRateIsTheIntervalsWholeHertz) {
    EXPECT_EQ(SampleRateForInterval(1e-8), 100'000'000u);
    EXPECT_EQ(SampleRateForInterval(3e-9), 333'333'333u);
    EXPECT_EQ(SampleRateForInterval(10.0), 1u);  // under 1 Hz: the interval key says it
    EXPECT_EQ(SampleRateForInterval(0.0), 1u);
}

TEST(SigrokSession, CaptureBecomesChannelsInVoltsWithItsTimeAxis) {
    Capture capture;
    capture.sampleInterval = 2e-6;
    capture.channels = {ChannelSetup{1, {}}, ChannelSetup{2, {}}};
    capture.time = {-2e-6, 0.0, 2e-6};
    // Two frames of three samples for each of two channels. Frames are joined in order within
    // their channel, so CH1 becomes 0.5, 1, 1.5 and then 2, 2.5, 3. These values are exact in
    // float, which is why the checks below can use plain equality after the narrowing from double.
    capture.frames = {Frame{{ChannelFrame{{0.5, 1.0, 1.5}, {}}, ChannelFrame{{-1, -2, -3}, {}}}},
                      Frame{{ChannelFrame{{2.0, 2.5, 3.0}, {}}, ChannelFrame{{-4, -5, -6}, {}}}}};
    const SigrokSession session = SessionOfCapture(capture);
    EXPECT_EQ(session.sampleRate, 500'000u);
    ASSERT_EQ(session.analog.size(), 2u);
    EXPECT_EQ(session.analog[0].name, "CH1");
    EXPECT_EQ(session.analog[1].name, "CH2");
    EXPECT_EQ(session.analog[0].values, (std::vector<float>{0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f}));
    EXPECT_EQ(session.analog[1].values, (std::vector<float>{-1, -2, -3, -4, -5, -6}));
    ASSERT_NE(session.Key(kSampleIntervalKey), nullptr);
    // The keys are stored as text, and exact equality after std::stod requires them to be written
    // with enough digits to give back the same double.
    EXPECT_EQ(std::stod(*session.Key(kSampleIntervalKey)), 2e-6);
    EXPECT_EQ(std::stod(*session.Key(kFirstTimeKey)), -2e-6);
}

// What the format is for: sigrok's own reader opens the files and finds
// the values and the rate written.
TEST(SigrokSession, SigrokCliReadsTheFilesWritten) {
    const std::optional<std::string> program = qv::test::SigrokCliProgram();
    if (!program) GTEST_SKIP() << "sigrok-cli is not installed (scripts/setup installs it)";
    SigrokSession session;
    session.sampleRate = 12'500'000;
    session.analog = {{"CH1", {}}, {"M", {}}};
    for (int i = 0; i < 500; ++i) {
        session.analog[0].values.push_back(static_cast<float>(std::sin(i * 0.05) * 3.3));
        session.analog[1].values.push_back(static_cast<float>(i * 1e-3 - 0.2));
    }
    // A reference put on a frame's axis has no samples beyond its ends: NaN there.
    session.analog[1].values[0] = std::numeric_limits<float>::quiet_NaN();
    // The keys agree with the rate: 1 / 12.5 MHz is 8e-08 s, and a first time of -2e-05 s puts
    // time zero 250 samples in.
    session.deviceKeys = {{std::string(kSampleIntervalKey), "8e-08"}, {std::string(kFirstTimeKey), "-2e-05"}};
    // A folder of this run's own: test runs side by side would overwrite a fixed name.
    std::error_code folderError;
    const std::filesystem::path folder = portable::MakeTempDirectory("qv_sigrok_session_", folderError);
    ASSERT_FALSE(folderError) << folderError.message();
    const std::string path = (folder / "session.sr").string();
    WriteSigrokSessionFile(session, path);
    std::string error;
    const std::optional<qv::test::SigrokCliTable> table = qv::test::ReadWithSigrokCli(*program, path, error);
    std::error_code ignored;
    // Removed before the assertions, since a failing ASSERT returns at once and would leave the
    // folder behind. The table is already in memory by then, and the error_code overload keeps a
    // failed removal from throwing.
    std::filesystem::remove_all(folder, ignored);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->samplerate, "12.5 MHz");
    EXPECT_EQ(table->channels, (std::vector<std::string>{"CH1", "M"}));
    for (std::size_t c = 0; c < 2; ++c) {
        ASSERT_EQ(table->columns[c].size(), 500u);
        for (std::size_t i = 0; i < 500; ++i) {
            const double value = session.analog[c].values[i];
            // EXPECT_NEAR cannot pass with a NaN, so the sample set to NaN above is checked by its
            // kind and then skipped.
            if (std::isnan(value)) {
                EXPECT_TRUE(std::isnan(table->columns[c][i])) << table->columns[c][i];
                continue;
            }
            // The tolerance is an absolute 1e-5 for values up to 1 and relative above that: near
            // the peak of 3.3 it is 3.3e-5.
            EXPECT_NEAR(table->columns[c][i], value, 1e-5 * std::max(1.0, std::fabs(value))) << c << " " << i;
        }
    }
}

}  // namespace
}  // namespace qv::client
