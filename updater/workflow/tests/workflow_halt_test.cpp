// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The halt paths of a run: a bad service reply, a failed download, an FPGA
// file that cannot be opened, is too large or is empty. Each logs its reason, enables
// Start and the options again, clears both upgrade flags and sends the worker
// back to waiting; the next Start begins at step 0.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "expected_log_texts.h"
#include "workflow_fakes.h"

namespace qv::updater::test {
namespace {

using ::testing::ElementsAre;

// These strings are keys into the fake service's replies as well as expected queries. A test
// breaks one query by replacing or erasing its entry, so the key must match the address the
// workflow asks for character for character.
const std::string kArmQuery = "https://update.test/v1.0/softwares/GetSoftwareInfo?softwareName=LYRAARM";
const std::string kFpgaQuery = "https://update.test/v1.0/softwares/GetSoftwareInfo?softwareName=LYRAFPGA";

// Gives the last n log texts in order. The min keeps the start iterator inside the vector: with 2
// texts and n = 4 both are returned, and the matcher reports a mismatch instead of reading before
// the beginning.
std::vector<std::string> Tail(const std::vector<std::string>& texts, std::size_t n) {
    return {texts.end() - static_cast<std::ptrdiff_t>(std::min(n, texts.size())), texts.end()};
}

// Starts from an instrument whose versions equal the served ones, so a run would finish without an
// upgrade. Each test then spoils one reply or file, or forces an upgrade to get as far as step 5
// or 6, and looks at the end of the log.
class WorkflowHalt : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        instrument.armText = std::to_string(kArmVersion);
        instrument.fpgaVersion = kFpgaVersion;
        ServeVersions(kArmVersion, kFpgaVersion);
    }

    // Call it after a single RunOnce. Controls() gathers the calls of all runs in a test, so a
    // second run would add three more entries and break the exact match.
    void ExpectHalted() {
        // A halt enables the options before Start; a finished run does it the other way round. The
        // order therefore tells the two endings apart, as the last argument does.
        EXPECT_THAT(view.Controls(), ElementsAre("EnableOptions(true)", "EnableStart(true)", "Paused(Halted)"));
        EXPECT_EQ(Workflow().step(), UpdateStep::CheckService);
        EXPECT_FALSE(Workflow().armUpgradeNeeded());
        EXPECT_FALSE(Workflow().fpgaUpgradeNeeded());
        const std::vector<std::string> texts = view.Texts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), en::kCompleted), 0);
    }
};

TEST_F(WorkflowHalt, ReplyWithoutDownloadAddressIsIllegal) {
    service.replies[kArmQuery] = R"({"Version": "2019060101", "Name": "LYRAARM"})";
    RunOnce();

    // The reply is logged in reduced form: braces, quotes and spaces are gone and the letters are
    // lower case. It comes before the reason, so the log shows what was rejected.
    EXPECT_THAT(Tail(view.Texts(), 3),
                ElementsAre("FPGAVersion:07", "version:2019060101,name:lyraarm", en::kIllegal));
    ExpectHalted();
    // A rejected reply is not kept; the stored text stays empty.
    EXPECT_EQ(Workflow().serviceReply(kArm), "");
    EXPECT_THAT(service.Queries(), ElementsAre(kArmQuery));  // the FPGA is not asked for
    EXPECT_TRUE(service.Downloads().empty());
}

TEST_F(WorkflowHalt, IllegalFpgaReplyKeepsTheArmReply) {
    // The ARM query still succeeds, so its version and address are logged before the FPGA reply is
    // rejected. Downloads begin after both replies are accepted, which is why none is recorded.
    service.replies[kFpgaQuery] = "Service Unavailable";
    RunOnce();

    EXPECT_THAT(Tail(view.Texts(), 4),
                ElementsAre(en::kExtractVersion + "2019060101", en::kExtractAddress + "https://files.test/Lyra/Arm.dfu",
                            "serviceunavailable", en::kIllegal));
    ExpectHalted();
    // The stored reply is in lower case, while the address logged from it keeps the capitals of
    // Lyra/Arm.dfu.
    EXPECT_EQ(Workflow().serviceReply(kArm), "version:2019060101,downloadurl:https://files.test/lyra/arm.dfu");
    EXPECT_EQ(Workflow().serviceReply(kFpga), "");
    EXPECT_TRUE(service.Downloads().empty());
}

TEST_F(WorkflowHalt, FailedQueryLogsTheEmptyReply) {
    // With no entry for the query the fake has nothing to answer, and the workflow handles the
    // empty text like any other illegal reply.
    service.replies.erase(kArmQuery);
    RunOnce();

    EXPECT_THAT(Tail(view.Texts(), 2), ElementsAre("", en::kIllegal));
    const std::vector<std::string> lines = view.Lines();
    // The pauses up to step 2 add up to 2000 + 300 + 1600 + 1700 + 300 = 5900 ms, and the stamp
    // cuts this to 5 whole seconds.
    EXPECT_EQ(lines[lines.size() - 2], "10:00:05  ");  // the time stamp and nothing behind it
    ExpectHalted();
}

TEST_F(WorkflowHalt, ArmDownloadFailure) {
    // No value means that the download fails. An empty string would be a successful download of
    // zero bytes, which is a different halt.
    service.files["https://files.test/Lyra/Arm.dfu"] = std::nullopt;
    RunOnce();

    EXPECT_THAT(Tail(view.Texts(), 3),
                ElementsAre(en::kExtractAddress + "https://files.test/Lyra/Fpga.bin", en::kDownloadArm,
                            en::kDownloadArmFailed));
    ExpectHalted();
    // The failed attempt is counted, and the FPGA file is not tried after it.
    EXPECT_EQ(service.Downloads().size(), 1u);
}

TEST_F(WorkflowHalt, FpgaDownloadFailure) {
    service.files["https://files.test/Lyra/Fpga.bin"] = std::nullopt;
    RunOnce();

    EXPECT_THAT(Tail(view.Texts(), 4),
                ElementsAre(en::kDownloadArm, en::kArmDownloaded, en::kDownloadFpga, en::kDownloadFpgaFailed));
    ExpectHalted();
    EXPECT_EQ(service.Downloads().size(), 2u);
}

// Three runs with faults that pile up. Each new fault lies earlier in the run than the one before,
// so it is met first and nothing has to be repaired in between: FPGA file, ARM file, ARM query.
TEST_F(WorkflowHalt, DownloadFailuresInChinese) {
    g_language = Language::Chinese;
    service.files["https://files.test/Lyra/Fpga.bin"] = std::nullopt;
    RunOnce();
    EXPECT_THAT(Tail(view.Texts(), 4),
                ElementsAre(zh::kDownloadArm, zh::kArmDownloaded, zh::kDownloadFpga, zh::kDownloadFpgaFailed));

    service.files["https://files.test/Lyra/Arm.dfu"] = std::nullopt;
    RunOnce();
    EXPECT_THAT(Tail(view.Texts(), 2), ElementsAre(zh::kDownloadArm, zh::kDownloadArmFailed));

    service.replies.erase(kArmQuery);
    RunOnce();
    EXPECT_THAT(Tail(view.Texts(), 2), ElementsAre("", zh::kIllegal));
}

// After a halt the next Start runs step 0 again, after the worker's pause.
TEST_F(WorkflowHalt, NextStartBeginsAtStepZero) {
    service.replies[kArmQuery] = "{}";
    RunOnce();
    // The sizes after the first run are the indexes at which the second run's entries begin.
    const std::size_t firstRun = view.Texts().size();
    const std::size_t firstPauses = clock.Pauses().size();

    ServeVersions(kArmVersion, kFpgaVersion);
    RunOnce();
    const std::vector<std::string> texts = view.Texts();
    EXPECT_EQ(texts[firstRun], en::kServerConnected);
    EXPECT_EQ(texts.back(), en::kCompleted);
    const std::vector<std::uint32_t> pauses = clock.Pauses();
    // A first run begins with 2000, 300. Here another 300 comes before them, the pause that
    // follows the halted step and is taken after the new Start.
    EXPECT_THAT(std::vector<std::uint32_t>(pauses.begin() + firstPauses, pauses.begin() + firstPauses + 3),
                ElementsAre(300, 2000, 300));
    EXPECT_THAT(view.Controls(), ElementsAre("EnableOptions(true)", "EnableStart(true)", "Paused(Halted)",
                                             "EnableStart(true)", "EnableOptions(true)", "Paused(Finished)"));
}

// A reply whose first member is not the version gives version 0: nothing to
// upgrade, and the files are stored under 0.
TEST_F(WorkflowHalt, VersionBehindAnotherMemberIsZeroAndTheFilesAreStoredUnderIt) {
    service.replies[kArmQuery] = "name:lyra,version:2019060101,downloadurl:https://files.test/Lyra/Arm.dfu";
    service.files["https://files.test/lyra/arm.dfu"] = "image";  // the address is used in lower case
    RunOnce();

    // Index 5 is the first line of step 2, behind the connection line, the search line and the
    // three lines about the device version.
    EXPECT_EQ(view.Texts()[5], en::kExtractVersion);  // nothing behind the tab and space
    EXPECT_EQ(view.Texts()[6], en::kExtractAddress + "https://files.test/lyra/arm.dfu");
    EXPECT_EQ(Workflow().firmware(kArm).availableVersion, 0);
    EXPECT_EQ(service.Downloads()[0].second, Dir() + "/0.dfu");
    EXPECT_EQ(view.Texts().back(), en::kCompleted);
}

// ---- Step 6: the FPGA file ----

TEST_F(WorkflowHalt, FpgaFileThatCannotBeOpenedHaltsAndClearsTheFlags) {
    // The versions are equal, so only the force option brings the run to opening the FPGA file in
    // step 6.
    view.SetOptions({.forceArm = false, .forceFpga = true});
    service.files["https://files.test/Lyra/Fpga.bin"] = "bits";
    // The downloaded file disappears before step 6.
    view.AddTextHook([this](const std::string& text) {
        // This text belongs to step 5, after the download of step 2 and before the file is opened.
        // The name 7.bin comes from the served FPGA version.
        if (text == en::kNoArmNeeded) std::filesystem::remove(dir / "7.bin");
    });
    RunOnce();

    EXPECT_THAT(Tail(view.Texts(), 3),
                ElementsAre(en::kNoArmNeeded, en::kFindNormal, "Can not open file: No such file or directory"));
    ExpectHalted();
    EXPECT_EQ(Workflow().statusLine(), "Can not open file: No such file or directory");
    EXPECT_TRUE(instrument.Sent().empty());
}

TEST_F(WorkflowHalt, OversizeFpgaFileHaltsInsteadOfBeingSentCutShort) {
    view.SetOptions({.forceFpga = true});
    // 0x100000 bytes is one more than the 20-bit size field can hold. Its low 20 bits are zero, so
    // the size word could not describe this file.
    service.files["https://files.test/Lyra/Fpga.bin"] = std::string(0x100000, '\x5A');
    RunOnce();

    EXPECT_THAT(Tail(view.Texts(), 2), ElementsAre(en::kFindNormal, "FPGA file too large: " + Dir() + "/7.bin"));
    ExpectHalted();
    EXPECT_TRUE(instrument.Sent().empty());
}

TEST_F(WorkflowHalt, OversizeFpgaFileInChinese) {
    g_language = Language::Chinese;
    view.SetOptions({.forceFpga = true});
    service.files["https://files.test/Lyra/Fpga.bin"] = std::string(0x100000, '\x5A');
    RunOnce();
    EXPECT_EQ(view.Texts().back(), "FPGA文件过大：" + Dir() + "/7.bin");
}

TEST_F(WorkflowHalt, LargestDescribableFpgaFileIsSentWhole) {
    view.SetOptions({.forceFpga = true});
    std::string bits(0xFFFFF, '\0');
    // Neighbouring bytes differ, so a lost or shifted byte shows up in the comparison and not just
    // in the length.
    for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<char>(i * 7);
    service.files["https://files.test/Lyra/Fpga.bin"] = bits;
    RunOnce();

    ASSERT_EQ(instrument.Sent().size(), 1u);
    EXPECT_EQ(instrument.SentTexts()[0], bits);
    // The guard 0xA5C fills the upper 12 bits and the size the lower 20: 0xFFFFF, or 1048575
    // bytes, sets all of them and leaves the guard intact.
    EXPECT_THAT(instrument.SizeWords(), ElementsAre(0xA5CFFFFFu));
    EXPECT_EQ(view.Texts().back(), en::kCompleted);
}

// An empty firmware file (downloaded here, local below) would be sent as
// nothing and reported as a success: the run halts with its own line.
TEST_F(WorkflowHalt, EmptyFpgaFileHaltsWithoutBeingSent) {
    view.SetOptions({.forceFpga = true});
    service.files["https://files.test/Lyra/Fpga.bin"] = "";
    RunOnce();

    EXPECT_THAT(Tail(view.Texts(), 2), ElementsAre(en::kFindNormal, "Firmware file is empty: " + Dir() + "/7.bin"));
    ExpectHalted();
    EXPECT_TRUE(instrument.Sent().empty());
    const std::vector<std::string> texts = view.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), en::kFpgaOk), 0);
}

// The size check has to come before the instruction to the user. Otherwise the instrument would be
// put into DFU mode with no image to write to it.
TEST_F(WorkflowHalt, EmptyArmFileHaltsBeforeTheInstrumentIsAskedIntoDfuMode) {
    g_language = Language::Chinese;
    UseDeviceModel(Mode::Normal);
    view.SetOptions({.forceArm = true});
    service.files["https://files.test/Lyra/Arm.dfu"] = "";
    RunOnce();

    EXPECT_EQ(view.Texts().back(), "\u56fa\u4ef6\u6587\u4ef6\u4e3a\u7a7a\uff1a" + Dir() + "/2019060101.dfu");
    ExpectHalted();
    EXPECT_TRUE(dfu.Paths().empty());
    EXPECT_EQ(mode.load(), Mode::Normal) << "no DFU-mode instruction was followed";
}

TEST_F(WorkflowHalt, EmptyLocalBinFileHalts) {
    // Local mode uses the same check. The files carry their version as the name, just as
    // downloaded ones do.
    view.SetOptions({.localFiles = true, .forceFpga = true});
    PutFile("2019060101.dfu");
    PutFile("7.bin", "");
    RunOnce();

    EXPECT_EQ(view.Texts().back(), "Firmware file is empty: " + Dir() + "/7.bin");
    ExpectHalted();
    EXPECT_TRUE(instrument.Sent().empty());
}

}  // namespace
}  // namespace qv::updater::test
