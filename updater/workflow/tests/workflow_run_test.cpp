// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Whole update runs through the UpdateWorker, in compressed time: the exact
// log texts, the pauses, the calls into the instrument, the service and the
// DFU engine (local and service mode).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "expected_log_texts.h"
#include "workflow_fakes.h"

namespace qv::updater::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;


// Joins the parts in the order given. Each part may be a braced list or the result of a call, so
// an expected log can mix literal lines with ServiceLines().
std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Counts whole texts that are equal, not lines that contain the text. The cast lets the result be
// compared with plain int literals without mixing signed and unsigned values.
int Count(const std::vector<std::string>& texts, const std::string& text) {
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

// Reads in binary mode so that no line ending is converted. A file that cannot be opened gives an
// empty string, which fails the comparison with the expected content.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The eight lines of step 2 in service mode, English.
std::vector<std::string> ServiceLines(int arm, int fpga) {
    // Both replies are evaluated before the first download starts, hence the four extract lines in
    // front. The FPGA version is written without padding here (7), unlike the line read from the
    // instrument (07).
    return {en::kExtractVersion + std::to_string(arm),
            en::kExtractAddress + "https://files.test/Lyra/Arm.dfu",
            en::kExtractVersion + std::to_string(fpga),
            en::kExtractAddress + "https://files.test/Lyra/Fpga.bin",
            en::kDownloadArm,
            en::kArmDownloaded,
            en::kDownloadFpga,
            en::kFpgaDownloaded};
}

// Gives an up-to-date instrument in slot 3. The service is left without versions, so each test
// calls ServeVersions() before RunOnce(). An upgrade then comes from a force option, a served
// version above the instrument's own, or an instrument that starts in DFU mode.
class WorkflowRun : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        // A search tries the slots from 0 upwards, so slot 3 costs four connects per search.
        instrument.answeringSlot = 3;
        instrument.armText = std::to_string(kArmVersion);
        instrument.fpgaVersion = kFpgaVersion;
    }
};

// ---- One instrument, nothing to do ----

TEST_F(WorkflowRun, NothingToUpgradeLogsEveryStepAndFinishes) {
    ServeVersions(kArmVersion, kFpgaVersion);
    RunOnce();

    // 5 + 8 + 4 = 17 lines. With no upgrade needed, steps 5 and 6 log one line each and do not
    // search for the instrument again.
    EXPECT_THAT(view.Texts(), ElementsAreArray(Concat({
                                  {en::kServerConnected, en::kFindNormal, en::kGetVersion,
                                   "type Normal ArmVersion:2019060101", "FPGAVersion:07"},
                                  ServiceLines(kArmVersion, kFpgaVersion),
                                  {en::kFindNormal, en::kNoArmNeeded, en::kNoFpgaNeeded, en::kCompleted},
                              })));
    // Nothing is enabled before the run is over, and a finished run enables Start first and then
    // the options.
    EXPECT_THAT(view.Controls(), ElementsAre("EnableStart(true)", "EnableOptions(true)", "Paused(Finished)"));

    const UpdateWorkflow& workflow = Workflow();
    // The step is already set back to the first one, so the next Start runs from the beginning.
    EXPECT_EQ(workflow.step(), UpdateStep::CheckService);
    EXPECT_EQ(workflow.devicePresence(), DevicePresence::NormalMode);
    EXPECT_EQ(workflow.deviceKind(), DeviceKind::Normal);
    EXPECT_EQ(workflow.deviceSlot(), 3);
    EXPECT_EQ(workflow.firmware(kArm).deviceVersion, kArmVersion);
    EXPECT_EQ(workflow.firmware(kArm).availableVersion, kArmVersion);
    EXPECT_EQ(workflow.firmware(kArm).downloadUrl, "https://files.test/Lyra/Arm.dfu");
    EXPECT_EQ(workflow.firmware(kFpga).deviceVersion, kFpgaVersion);
    EXPECT_EQ(workflow.firmware(kFpga).availableVersion, kFpgaVersion);
    EXPECT_EQ(workflow.firmware(kFpga).downloadUrl, "https://files.test/Lyra/Fpga.bin");
    // The reply is kept in lower case, while the download address above keeps its capitals.
    EXPECT_EQ(workflow.serviceReply(kArm), "version:2019060101,downloadurl:https://files.test/lyra/arm.dfu");
    EXPECT_EQ(workflow.serviceReply(kFpga), "version:7,downloadurl:https://files.test/lyra/fpga.bin");
    EXPECT_FALSE(workflow.armUpgradeNeeded());
    EXPECT_FALSE(workflow.fpgaUpgradeNeeded());
    // The status line still shows the last address from step 2: neither the downloads nor the
    // later steps of this run replace it.
    EXPECT_EQ(workflow.statusLine(), en::kExtractAddress + "https://files.test/Lyra/Fpga.bin");

    // The probe goes to the bare host over http; the queries below use https and the full path.
    EXPECT_THAT(service.Probes(), ElementsAre("http://update.test"));
    EXPECT_THAT(service.Queries(),
                ElementsAre("https://update.test/v1.0/softwares/GetSoftwareInfo?softwareName=LYRAARM",
                            "https://update.test/v1.0/softwares/GetSoftwareInfo?softwareName=LYRAFPGA"));
    // The target name is built from the version and not from the name in the address: Arm.dfu is
    // saved as 2019060101.dfu.
    EXPECT_THAT(service.Downloads(),
                ElementsAre(std::pair<std::string, std::string>("https://files.test/Lyra/Arm.dfu", Dir() + "/2019060101.dfu"),
                            std::pair<std::string, std::string>("https://files.test/Lyra/Fpga.bin", Dir() + "/7.bin")));
    EXPECT_EQ(ReadFile(dir / "2019060101.dfu"), "DfuSe image");
    EXPECT_EQ(ReadFile(dir / "7.bin"), "FPGA bitstream");

    // Slots 0..3 tried at steps 1 and 4; the versions read at slot 3.
    EXPECT_EQ(instrument.Connects(), 8);
    EXPECT_THAT(instrument.SlotsUsed(), ElementsAre(3, 3, 3));
    // The ARM text can fill its 32 characters without a terminating zero, so the end of a shorter
    // text is certain only if the buffer was cleared before the call.
    EXPECT_TRUE(instrument.BuffersArrivedZeroed());
    // DFU devices are counted only when no slot answers, and here both searches succeed.
    EXPECT_EQ(dfu.CountCalls(), 0);
    EXPECT_TRUE(dfu.Paths().empty());
    EXPECT_TRUE(instrument.Sent().empty());
}

// The pauses of a short run, as the fake clock sees them, and where they fall
// between the log lines.
TEST_F(WorkflowRun, PauseSequenceOfAShortRun) {
    ServeVersions(kArmVersion, kFpgaVersion);
    RunOnce();

    EXPECT_THAT(clock.Pauses(), ElementsAre(2000, 300,        // step 0: the probe's pause, then the worker's
                                            1600, 1700, 300,  // step 1: FindDevice found it, version read
                                            300,              // step 2
                                            300,              // step 3
                                            1600, 300,        // step 4
                                            300,              // step 5
                                            300));            // step 6; step 7 then waits for Start
    const std::vector<std::string> events = trace.Events();
    // The first nine events cover steps 0 and 1 up to the version lines. They show that the search
    // and version texts are logged before their pauses, so the user sees what the program is
    // waiting for.
    const std::vector<std::string> head(events.begin(), events.begin() + 9);
    EXPECT_THAT(head, ElementsAre("log: Server is connected", "pause 2000", "pause 300", "log: Find the device....",
                                  "pause 1600", "log: Get device version..", "pause 1700",
                                  "log: type Normal ArmVersion:2019060101", "log: FPGAVersion:07"));
}

TEST_F(WorkflowRun, LogLinesCarryTheClocksTimeOfDay) {
    ServeVersions(kArmVersion, kFpgaVersion);
    RunOnce();

    const std::vector<std::string> lines = view.Lines();
    ASSERT_EQ(lines.size(), 17u);
    // The stamp cuts off fractions of a second: the line at 3.9 s still reads 10:00:03. The
    // expected times are sums of the pauses listed in the test above.
    EXPECT_EQ(lines[0], "10:00:00  Server is connected");
    EXPECT_EQ(lines[1], "10:00:02  Find the device....");         // 2.3 s
    EXPECT_EQ(lines[2], "10:00:03  Get device version..");        // 3.9 s
    EXPECT_EQ(lines[3], "10:00:05  type Normal ArmVersion:2019060101");  // 5.6 s
    // Still 5.9 s, as in the first line of step 2: queries and downloads take no time on the fake
    // clock.
    EXPECT_EQ(lines[12], "10:00:05  Download Fpga to finish.....");
    EXPECT_EQ(lines[13], "10:00:06  Find the device....");        // 6.5 s
    EXPECT_EQ(lines[14], "10:00:08  This device does not require upgrading the Arm");  // 8.4 s
    // All pauses up to step 7 add up to 9000 ms.
    EXPECT_EQ(lines[16], "10:00:09  \t>> >> >> >> >> >> >Upgrade completed << << << << << << << << << << << ");
}

// A FindDevice that finds nothing counts the DFU devices and pauses twice;
// step 1 is retried until the instrument answers.
TEST_F(WorkflowRun, NoInstrumentRetriesStepOneWithTwoPausesPerSearch) {
    instrument.answeringSlot = 5;
    // The instrument stays silent for the first two searches and answers from the third one on.
    instrument.answerFromConnect = 3;
    ServeVersions(kArmVersion, kFpgaVersion);
    RunOnce();

    const std::vector<std::string> texts = view.Texts();
    ASSERT_GE(texts.size(), 5u);
    EXPECT_THAT(std::vector<std::string>(texts.begin(), texts.begin() + 5),
                ElementsAre(en::kServerConnected, en::kFindNone, en::kFindNone, en::kFindNormal, en::kGetVersion));
    const std::vector<std::uint32_t> pauses = clock.Pauses();
    // After 2000 and 300 from step 0, a search that fails costs 1600 + 1600 and the worker's 300.
    // The third search finds the instrument after one 1600, and 1700 for the version read follows.
    EXPECT_THAT(std::vector<std::uint32_t>(pauses.begin(), pauses.begin() + 10),
                ElementsAre(2000, 300, 1600, 1600, 300, 1600, 1600, 300, 1600, 1700));
    EXPECT_EQ(dfu.CountCalls(), 2);
    // A search that fails goes through all 32 slots. One that succeeds stops at slot 5 after six
    // connects; this happens at step 1 and again at step 4.
    EXPECT_EQ(instrument.Connects(), 32 + 32 + 6 + 6);
    EXPECT_EQ(Workflow().deviceSlot(), 5);
}

TEST_F(WorkflowRun, UnreachableServiceIsRetriedEachAttemptLogged) {
    // Two failures are listed; once the list is used up, the third probe succeeds.
    service.reachable = {false, false};
    ServeVersions(kArmVersion, kFpgaVersion);
    RunOnce();

    const std::vector<std::string> texts = view.Texts();
    EXPECT_THAT(std::vector<std::string>(texts.begin(), texts.begin() + 4),
                ElementsAre(en::kServerFailed, en::kServerFailed, en::kServerConnected, en::kFindNormal));
    const std::vector<std::uint32_t> pauses = clock.Pauses();
    // The probe pauses 2000 whether or not the service answers, so an attempt costs 2300 ms either
    // way.
    EXPECT_THAT(std::vector<std::uint32_t>(pauses.begin(), pauses.begin() + 6), ElementsAre(2000, 300, 2000, 300, 2000, 300));
    EXPECT_EQ(service.Probes().size(), 3u);
    EXPECT_EQ(Count(texts, en::kCompleted), 1);
}

// ---- Upgrades ----

TEST_F(WorkflowRun, ForcedArmAndFpgaUpgradeAnUpToDateInstrument) {
    // Step 5 needs an instrument that changes state: it goes into DFU mode after the instruction
    // and is back in its application after the DFU engine leaves, so that step 6 can find it.
    UseDeviceModel(Mode::Normal);
    view.SetOptions({.forceArm = true, .forceFpga = true});
    ServeVersions(kArmVersion, kFpgaVersion);
    RunOnce();

    EXPECT_THAT(view.Texts(), ElementsAreArray(Concat({
                                  {en::kServerConnected, en::kFindNormal, en::kGetVersion,
                                   "type Normal ArmVersion:2019060101", "FPGAVersion:07"},
                                  ServiceLines(kArmVersion, kFpgaVersion),
                                  {en::kFindNormal,                                  // step 4
                                   en::kFindNormal, en::kInstruction, en::kFindDfu,  // step 5
                                   en::kReady, en::kStartArm, en::kArmOk,
                                   en::kFindNormal, en::kStartFpga, en::kFpgaOk,     // step 6
                                   en::kCompleted},
                              })));

    // Step 5 and 6 in detail, from the ARM upgrade's FindDevice on.
    const std::vector<std::string> events = trace.Events();
    // Goes back two events from the instruction, to the search line and its pause, where step 5
    // begins.
    const auto from = std::find(events.begin(), events.end(), "log: " + en::kInstruction) - 2;
    // The order matters on both sides of the upgrade. The 6000 and 1000 pauses lie between finding
    // the DFU device and writing to it, and leaving DFU mode comes after the result is logged. The
    // FPGA part waits another 2000 between finding the instrument and sending the file.
    EXPECT_THAT(std::vector<std::string>(from, events.end()),
                ElementsAre("log: Find the device....", "pause 1600", "log: " + en::kInstruction, "pause 4000",
                            "pause 1600", "log: " + en::kFindDfu, "pause 1600", "log: " + en::kReady, "pause 6000",
                            "log: " + en::kStartArm, "pause 1000", "dfu upgrade " + Dir() + "/2019060101.dfu",
                            "log: " + en::kArmOk, "dfu leave", "pause 300",
                            "log: Find the device....", "pause 1600", "pause 2000", "log: " + en::kStartFpga,
                            "update fpga 14 bytes", "log: " + en::kFpgaOk, "pause 300",
                            "log: " + en::kCompleted, "EnableStart(true)", "EnableOptions(true)", "Paused(Finished)"));

    EXPECT_THAT(dfu.Paths(), ElementsAre(Dir() + "/2019060101.dfu"));
    EXPECT_EQ(dfu.Leaves(), 1);
    ASSERT_EQ(instrument.Sent().size(), 1u);
    EXPECT_EQ(instrument.SentTexts()[0], "FPGA bitstream");
    EXPECT_THAT(instrument.SizeWords(), ElementsAre(0xA5C0000Eu));  // guard 0xA5C, 14 bytes
    // A finished run leaves both flags set; only a halt clears them.
    EXPECT_TRUE(Workflow().armUpgradeNeeded());
    EXPECT_TRUE(Workflow().fpgaUpgradeNeeded());
}

TEST_F(WorkflowRun, NewerVersionsAreUpgradedWithoutForce) {
    UseDeviceModel(Mode::Normal);
    // 2019010101 is below the served 2019060101, and 6 is below 7, so both parts are upgraded
    // without a force option.
    instrument.armText = "2019010101";
    instrument.fpgaVersion = 6;
    ServeVersions(kArmVersion, kFpgaVersion);
    RunOnce();

    const std::vector<std::string> texts = view.Texts();
    EXPECT_EQ(Count(texts, en::kArmOk), 1);
    EXPECT_EQ(Count(texts, en::kFpgaOk), 1);
    EXPECT_TRUE(Workflow().armUpgradeNeeded());
    EXPECT_TRUE(Workflow().fpgaUpgradeNeeded());
}

TEST_F(WorkflowRun, AnOlderAvailableVersionIsNotAnUpgrade) {
    // Compared as numbers, 2019070101 is above the served 2019060101 and 9 is above 7. A version
    // that merely differs does not start an upgrade.
    instrument.armText = "2019070101";
    instrument.fpgaVersion = 9;
    ServeVersions(kArmVersion, kFpgaVersion);
    RunOnce();

    EXPECT_FALSE(Workflow().armUpgradeNeeded());
    EXPECT_FALSE(Workflow().fpgaUpgradeNeeded());
    EXPECT_EQ(Count(view.Texts(), en::kNoArmNeeded), 1);
    EXPECT_EQ(Count(view.Texts(), en::kNoFpgaNeeded), 1);
}

// Step 5 with no instrument at all: the "confirm" text, repeated unchanged
// every 4 s until a DFU device shows up.
TEST_F(WorkflowRun, ArmUpgradeWithoutInstrumentRepeatsTheConfirmText) {
    view.SetOptions({.forceArm = true});
    ServeVersions(kArmVersion, kFpgaVersion);
    // Present for steps 1 and 4, gone at step 5, in DFU mode two searches later.
    int searches = 0;
    // Called once per search. The counter goes up first, so searches 1 and 2 find the instrument
    // and later ones do not.
    instrument.present = [&searches] { return ++searches <= 2; };
    // One value is used for each search in which no slot answers. The first three find no DFU
    // device and the fourth finds one, which gives three confirm texts.
    dfu.counts = {0, 0, 0, 1};
    // Starting the count again puts the instrument back into its application: the next two
    // searches would find it.
    dfu.onLeave = [&searches] { searches = 0; };
    RunOnce();

    const std::vector<std::string> texts = view.Texts();
    // Steps back one text to include the search line that led to the first confirm text.
    const auto from = std::find(texts.begin(), texts.end(), en::kConfirm) - 1;
    EXPECT_THAT(std::vector<std::string>(from, from + 9),
                ElementsAre(en::kFindNone, en::kConfirm, en::kFindNone, en::kConfirm, en::kFindNone, en::kConfirm,
                            en::kFindDfu, en::kReady, en::kStartArm));
}

TEST_F(WorkflowRun, FailedArmUpgradeLeavesDfuModeAndRetriesTheWholeStep) {
    UseDeviceModel(Mode::Normal);
    view.SetOptions({.forceArm = true});
    // Results are used in order: the first upgrade fails, the second succeeds.
    dfu.upgradeResults = {false, true};
    ServeVersions(kArmVersion, kFpgaVersion);
    RunOnce();

    const std::vector<std::string> events = trace.Events();
    const auto from = std::find(events.begin(), events.end(), "log: " + en::kArmFailed);
    ASSERT_NE(from, events.end());
    // DFU mode is left after a failure too. The instrument is then back in its application, so
    // writing again is not enough: the search, the instruction and all pauses have to be repeated.
    EXPECT_THAT(std::vector<std::string>(from, from + 19),
                ElementsAre("log: " + en::kArmFailed, "dfu leave", "pause 300",
                            // step 5 again: the instrument is back in its application
                            "log: Find the device....", "pause 1600", "log: " + en::kInstruction, "pause 4000",
                            "pause 1600", "log: " + en::kFindDfu, "pause 1600", "log: " + en::kReady, "pause 6000",
                            "log: " + en::kStartArm, "pause 1000", "dfu upgrade " + Dir() + "/2019060101.dfu",
                            "log: " + en::kArmOk, "dfu leave", "pause 300", "log: " + en::kNoFpgaNeeded));
    EXPECT_EQ(dfu.Paths().size(), 2u);
    EXPECT_EQ(dfu.Leaves(), 2);
    EXPECT_EQ(Count(view.Texts(), en::kCompleted), 1);
}

TEST_F(WorkflowRun, FailedFpgaUpgradeIsRetried) {
    view.SetOptions({.forceFpga = true});
    // 1 is success and 0 is failure, so two attempts fail before the third succeeds.
    instrument.updateResults = {0, 0, 1};
    ServeVersions(kArmVersion, kFpgaVersion);
    RunOnce();

    const std::vector<std::string> texts = view.Texts();
    // Each new attempt begins with a search, so a round of three lines repeats: search, start,
    // result. Step 5 is not run again, as its line appears once in front.
    EXPECT_THAT(std::vector<std::string>(texts.end() - 11, texts.end()),
                ElementsAre(en::kNoArmNeeded, en::kFindNormal, en::kStartFpga, en::kFpgaFailed, en::kFindNormal,
                            en::kStartFpga, en::kFpgaFailed, en::kFindNormal, en::kStartFpga, en::kFpgaOk,
                            en::kCompleted));
    EXPECT_EQ(instrument.Sent().size(), 3u);
}

// Step 6 waits round after round for the instrument to come back after the
// ARM upgrade.
TEST_F(WorkflowRun, FpgaStepWaitsForTheInstrumentToAnswerAgain) {
    view.SetOptions({.forceFpga = true});
    ServeVersions(kArmVersion, kFpgaVersion);
    int searches = 0;
    instrument.present = [&searches] {
        ++searches;
        // Step 5 makes no search because the ARM part is up to date, so searches 3 and 4 already
        // belong to step 6. The fifth finds the instrument.
        return searches <= 2 || searches >= 5;  // steps 1 and 4; gone for two rounds of step 6
    };
    RunOnce();

    const std::vector<std::string> texts = view.Texts();
    EXPECT_THAT(std::vector<std::string>(texts.end() - 6, texts.end()),
                ElementsAre(en::kFindNone, en::kFindNone, en::kFindNormal, en::kStartFpga, en::kFpgaOk, en::kCompleted));
}

// ---- An instrument already in DFU mode ----

TEST_F(WorkflowRun, DfuModeInstrumentIsAskedForItsTypeAndUpgradedWithoutInstruction) {
    // In DFU mode the firmware cannot tell its type or versions. The user is asked for the type,
    // and fixed versions stand in: 0 for the ARM, 2 for the FPGA.
    UseDeviceModel(Mode::Dfu);
    view.AddDeviceTypeAnswer(DeviceTypeAnswer::DeviceA);
    ServeVersions(kArmVersion, 2);  // FPGA 2: what a DFU-mode instrument counts as
    RunOnce();

    EXPECT_THAT(view.Texts(), ElementsAreArray(Concat({
                                  {en::kServerConnected, en::kFindDfu},
                                  ServiceLines(kArmVersion, 2),
                                  {en::kFindDfu,                              // step 4
                                   en::kFindDfu, en::kReady, en::kStartArm,  // step 5: no instruction
                                   en::kArmOk, en::kNoFpgaNeeded, en::kCompleted},
                              })));
    // The instrument is found in DFU mode at steps 1, 4 and 5, but the question is asked at step 1
    // only.
    EXPECT_EQ(view.Questions(), 1);
    const UpdateWorkflow& workflow = Workflow();
    EXPECT_EQ(workflow.deviceKind(), DeviceKind::Normal);
    EXPECT_EQ(workflow.firmware(kArm).deviceVersion, 0);
    EXPECT_EQ(workflow.firmware(kFpga).deviceVersion, 2);
    // With the ARM counted as 0, the served 2019060101 is an upgrade. The FPGA is served as 2,
    // which equals the assumed 2, so it is left alone.
    EXPECT_TRUE(workflow.armUpgradeNeeded());
    EXPECT_FALSE(workflow.fpgaUpgradeNeeded());
    EXPECT_EQ(service.Queries()[0], "https://update.test/v1.0/softwares/GetSoftwareInfo?softwareName=LYRAARM");
    EXPECT_EQ(dfu.Leaves(), 1);
    // The versions of an instrument in DFU mode are not read.
    EXPECT_TRUE(instrument.SlotsUsed().empty());
}

TEST_F(WorkflowRun, DeviceBIsAnAutomotiveInstrumentAndAboveTwoTheFpgaIsUpgraded) {
    UseDeviceModel(Mode::Dfu);
    view.AddDeviceTypeAnswer(DeviceTypeAnswer::DeviceB);
    // FPGA 3 is above the 2 assumed in DFU mode, so step 6 has work to do.
    ServeVersions(kArmVersion, 3, /*automotive=*/true);
    RunOnce();

    EXPECT_EQ(Workflow().deviceKind(), DeviceKind::Auto);
    EXPECT_EQ(service.Queries()[0], "https://update.test/v1.0/softwares/GetSoftwareInfo?softwareName=LYRAARMAuto");
    const std::vector<std::string> texts = view.Texts();
    // Leaving DFU mode after the ARM upgrade brings the instrument back as a normal one, and step
    // 6 needs that to send the FPGA file.
    EXPECT_THAT(std::vector<std::string>(texts.end() - 5, texts.end()),
                ElementsAre(en::kArmOk, en::kFindNormal, en::kStartFpga, en::kFpgaOk, en::kCompleted));
}

TEST_F(WorkflowRun, UnansweredDeviceTypeQuestionIsAskedAgainNextRound) {
    UseDeviceModel(Mode::Dfu);
    view.AddDeviceTypeAnswer(DeviceTypeAnswer::NotAnswered);
    view.AddDeviceTypeAnswer(DeviceTypeAnswer::DeviceA);
    ServeVersions(kArmVersion, 2);
    RunOnce();

    const std::vector<std::string> texts = view.Texts();
    // Without an answer the run stays at step 1 and searches again, hence the second search line.
    // The service is queried only once the type is known, since the ARM query depends on it.
    EXPECT_THAT(std::vector<std::string>(texts.begin(), texts.begin() + 4),
                ElementsAre(en::kServerConnected, en::kFindDfu, en::kFindDfu, en::kExtractVersion + "2019060101"));
    EXPECT_EQ(view.Questions(), 2);
}

// ---- Automotive instruments ----

TEST_F(WorkflowRun, AutomotiveVersionIsReadFromTheFourthCharacter) {
    UseDeviceModel(Mode::Normal);  // its ARM firmware is older: it is upgraded
    instrument.automotive = 1;
    // The three letters in front are skipped, so 2019050101 is the version compared. It is below
    // the served 2019060101, and an upgrade follows.
    instrument.armText = "AUT2019050101";
    ServeVersions(kArmVersion, kFpgaVersion, /*automotive=*/true);
    RunOnce();

    const std::vector<std::string> texts = view.Texts();
    // The log shows the text as the instrument sent it, letters included.
    EXPECT_EQ(texts[3], "type Auto ArmVersion:AUT2019050101");
    EXPECT_EQ(Workflow().deviceKind(), DeviceKind::Auto);
    EXPECT_EQ(Workflow().firmware(kArm).deviceVersion, 2019050101);
    // Only the ARM query carries the Auto suffix; the FPGA query is the same for both kinds.
    EXPECT_THAT(service.Queries(),
                ElementsAre("https://update.test/v1.0/softwares/GetSoftwareInfo?softwareName=LYRAARMAuto",
                            "https://update.test/v1.0/softwares/GetSoftwareInfo?softwareName=LYRAFPGA"));
    EXPECT_TRUE(Workflow().armUpgradeNeeded());
}

TEST_F(WorkflowRun, FailingAutomotiveQueryCountsAsAuto) {
    // A negative result is treated like 1: the run goes on with the automotive kind instead of
    // stopping or retrying.
    instrument.automotive = -12;
    instrument.armText = "AUT2019060101";
    ServeVersions(kArmVersion, kFpgaVersion, /*automotive=*/true);
    RunOnce();

    EXPECT_EQ(Workflow().deviceKind(), DeviceKind::Auto);
    EXPECT_EQ(view.Texts()[3], "type Auto ArmVersion:AUT2019060101");
    EXPECT_EQ(Workflow().firmware(kArm).deviceVersion, kArmVersion);
    EXPECT_FALSE(Workflow().armUpgradeNeeded());
}

TEST_F(WorkflowRun, ShortAutomotiveVersionTextGivesZero) {
    UseDeviceModel(Mode::Normal);  // version 0: the ARM firmware is upgraded
    instrument.automotive = 1;
    // Two characters are fewer than the three to be skipped. No number is left to read and the
    // version becomes 0, so the served version counts as newer.
    instrument.armText = "AB";
    ServeVersions(kArmVersion, kFpgaVersion, /*automotive=*/true);
    RunOnce();

    EXPECT_EQ(view.Texts()[3], "type Auto ArmVersion:AB");
    EXPECT_EQ(Workflow().firmware(kArm).deviceVersion, 0);
}

TEST_F(WorkflowRun, ArmTextOfThirtyTwoCharactersAndANegativeFpgaVersion) {
    // Reading the number stops at the first letter and gives 2019060101, which still fits a 32-bit
    // int (at most 2147483647). The log line shows all 32 characters and nothing behind them.
    instrument.armText = "2019060101abcdefghijklmnopqrstuv";  // 32 characters, no terminating zero
    instrument.fpgaVersion = -3;
    ServeVersions(kArmVersion, kFpgaVersion);
    RunOnce();

    EXPECT_EQ(view.Texts()[3], "type Normal ArmVersion:2019060101abcdefghijklmnopqrstuv");
    // A negative version is logged without padding, and as -3 is below the served 7, the FPGA is
    // upgraded.
    EXPECT_EQ(view.Texts()[4], "FPGAVersion:-3");
    EXPECT_EQ(Workflow().firmware(kArm).deviceVersion, kArmVersion);
    EXPECT_EQ(Workflow().firmware(kFpga).deviceVersion, -3);
    EXPECT_TRUE(Workflow().fpgaUpgradeNeeded());
}

// ---- Batch mode ----

TEST_F(WorkflowRun, BatchRoundsGoOnFromStepOneUntilStopEndsTheRunAtStepSeven) {
    view.SetOptions({.batchMode = true});
    ServeVersions(kArmVersion, kFpgaVersion);
    // The worker is created here, before RunOnce(), because the hook needs it in order to call
    // Stop() during the run. The fixture keeps ownership; the hook holds a plain pointer.
    worker = std::make_unique<UpdateWorker>(Deps(), Settings());
    UpdateWorker* running = worker.get();
    // Stop pressed during step 5 of the second and of the fifth instrument.
    int armSteps = 0;
    view.AddTextHook([running, &armSteps](const std::string& text) {
        // The counter goes up once for each matching text and runs on across both runs. It reaches
        // 2 in the second round of the first run and 5 in the third round of the second run.
        if (text == en::kNoArmNeeded && (++armSteps == 2 || armSteps == 5)) running->Stop();
    });

    const std::vector<std::string> round = Concat({
        {en::kFindNormal, en::kGetVersion, "type Normal ArmVersion:2019060101", "FPGAVersion:07"},
        ServiceLines(kArmVersion, kFpgaVersion),
        {en::kFindNormal, en::kNoArmNeeded, en::kNoFpgaNeeded, en::kCompleted},
    });
    RunOnce();
    // Stop arrives at step 5, yet steps 6 and 7 of that round are still logged. Later rounds begin
    // at step 1, so the connection line appears once per run.
    EXPECT_THAT(view.Texts(), ElementsAreArray(Concat({{en::kServerConnected}, round, round})));
    // Three calls for two rounds: between instruments the controls are not touched, and they are
    // enabled only when the run ends.
    EXPECT_THAT(view.Controls(), ElementsAre("EnableStart(true)", "EnableOptions(true)", "Paused(Finished)"));
    EXPECT_EQ(Workflow().step(), UpdateStep::CheckService);
    // The request stays set after the run has ended; the next Start clears it.
    EXPECT_EQ(Workflow().stopRequested(), 1);
    EXPECT_EQ(service.Queries().size(), 4u);  // queried and fetched again for every instrument
    EXPECT_EQ(service.Downloads().size(), 4u);

    // Start clears the stop request: the next run goes round until Stop again.
    RunOnce();
    EXPECT_THAT(view.Texts(), ElementsAreArray(Concat({{en::kServerConnected}, round, round, {en::kServerConnected},
                                                       round, round, round})));
    // Three control calls for each of the two runs, however many rounds they had.
    EXPECT_EQ(view.Controls().size(), 6u);
}

TEST_F(WorkflowRun, BatchWithForceUpgradesTheSameInstrumentEveryRound) {
    UseDeviceModel(Mode::Normal);
    // Force applies in each round, so the instrument is written again although its version has not
    // changed. Only Stop ends this.
    view.SetOptions({.batchMode = true, .forceArm = true});
    ServeVersions(kArmVersion, kFpgaVersion);
    worker = std::make_unique<UpdateWorker>(Deps(), Settings());
    UpdateWorker* running = worker.get();
    int completions = 0;
    view.AddTextHook([running, &completions](const std::string& text) {
        // Stop comes right after the third upgrade; that round still runs to its end, which gives
        // three completed lines.
        if (text == en::kArmOk && ++completions == 3) running->Stop();
    });
    RunOnce();

    EXPECT_EQ(dfu.Paths().size(), 3u);
    EXPECT_EQ(Count(view.Texts(), en::kCompleted), 3);
    EXPECT_EQ(Count(view.Texts(), en::kServerConnected), 1);
}

TEST_F(WorkflowRun, StopWithoutBatchModeChangesNothing) {
    ServeVersions(kArmVersion, kFpgaVersion);
    worker = std::make_unique<UpdateWorker>(Deps(), Settings());
    // Stop is pressed while the worker is waiting, before the first Start.
    worker->Stop();
    RunOnce();
    EXPECT_EQ(Count(view.Texts(), en::kCompleted), 1);
    EXPECT_EQ(Workflow().stopRequested(), 0);  // Start cleared it
}

// ---- Language ----

TEST_F(WorkflowRun, LanguageSwitchedDuringARunChangesTheFollowingLinesOnly) {
    ServeVersions(kArmVersion, kFpgaVersion);
    view.AddTextHook([](const std::string& text) {
        // The language is looked up for each line as it is logged. The switch happens while the
        // version text is being logged, so that line is still English and the next one is Chinese.
        // The words \"type Normal\" are the same in both languages.
        if (text == en::kGetVersion) g_language = Language::Chinese;
    });
    RunOnce();

    EXPECT_THAT(view.Texts(),
                ElementsAre(en::kServerConnected, en::kFindNormal, en::kGetVersion,
                            "type Normal Arm版本:2019060101", "FPGA版本:07",
                            zh::kExtractVersion + "2019060101", zh::kExtractAddress + "https://files.test/Lyra/Arm.dfu",
                            zh::kExtractVersion + "7", zh::kExtractAddress + "https://files.test/Lyra/Fpga.bin",
                            zh::kDownloadArm, zh::kArmDownloaded, zh::kDownloadFpga, zh::kFpgaDownloaded,
                            zh::kFindNormal, zh::kNoArmNeeded, zh::kNoFpgaNeeded, zh::kCompleted));
}

TEST_F(WorkflowRun, ForcedUpgradeInChinese) {
    g_language = Language::Chinese;
    UseDeviceModel(Mode::Normal);
    // The user reacts to the Chinese instruction.
    view.AddTextHook([this](const std::string& text) {
        // Takes the place of a user who follows the instruction. It acts on both passes through
        // step 5, since the failed first upgrade returns the instrument to its application.
        if (text == zh::kInstruction) mode = Mode::Dfu;
    });
    view.SetOptions({.forceArm = true, .forceFpga = true});
    ServeVersions(kArmVersion, kFpgaVersion);
    dfu.upgradeResults = {false, true};
    instrument.updateResults = {0, 1};
    RunOnce();

    const std::vector<std::string> texts = view.Texts();
    EXPECT_THAT(std::vector<std::string>(texts.begin(), texts.begin() + 5),
                ElementsAre(zh::kServerConnected, zh::kFindNormal, zh::kGetVersion, "type Normal Arm版本:2019060101",
                            "FPGA版本:07"));
    // Skips the 5 lines up to the version read and the 8 of step 2, so the comparison starts at
    // step 4.
    EXPECT_THAT(std::vector<std::string>(texts.begin() + 13, texts.end()),
                ElementsAre(zh::kFindNormal,                                                  // step 4
                            zh::kFindNormal, zh::kInstruction, zh::kFindDfu, zh::kReady, zh::kStartArm,
                            zh::kArmFailed,                                                   // step 5
                            zh::kFindNormal, zh::kInstruction, zh::kFindDfu, zh::kReady, zh::kStartArm,
                            zh::kArmOk,                                                       // step 5 again
                            zh::kFindNormal, zh::kStartFpga, zh::kFpgaFailed,                 // step 6
                            zh::kFindNormal, zh::kStartFpga, zh::kFpgaOk, zh::kCompleted));
}

TEST_F(WorkflowRun, ChineseNoInstrumentAndUnreachableService) {
    g_language = Language::Chinese;
    // One failed probe and one search without an instrument, so each failure text appears once
    // before its success text.
    service.reachable = {false};
    instrument.answerFromConnect = 2;
    ServeVersions(kArmVersion, kFpgaVersion);
    RunOnce();

    const std::vector<std::string> texts = view.Texts();
    EXPECT_THAT(std::vector<std::string>(texts.begin(), texts.begin() + 4),
                ElementsAre(zh::kServerFailed, zh::kServerConnected, zh::kFindNone, zh::kFindNormal));
}

}  // namespace
}  // namespace qv::updater::test
