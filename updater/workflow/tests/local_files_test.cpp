// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Local update files: ScanLocalFiles on its own, table-driven, in
// both languages; then whole runs in local mode.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "../src/local_files.h"
#include "expected_log_texts.h"
#include "workflow_fakes.h"

namespace qv::updater::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// ---- The folder search ----

class FindEntries : public WorkflowTest {};

// Only a name that ends with the complete text ".dfu", in lower case, matches. The bare ".dfu"
// therefore counts, "fdfu" fails for want of the dot, and "e.dfu.bak" fails because the ending is
// elsewhere. "b.dfu" is created before "a.dfu" so that the expected order cannot simply be the
// order of creation.
TEST_F(FindEntries, MatchesFilesAndFoldersByExactLowerCaseEndingSortedByName) {
    PutFile("b.dfu");
    PutFile("a.dfu");
    PutFolder("c.dfu");
    PutFile(".dfu");
    PutFile("d.DFU");
    PutFile("e.dfu.bak");
    PutFile("fdfu");
    PutFile("g.bin");
    EXPECT_THAT(FindEntriesEndingWith(Dir(), ".dfu"), ElementsAre(".dfu", "a.dfu", "b.dfu", "c.dfu"));
    EXPECT_THAT(FindEntriesEndingWith(Dir(), ".bin"), ElementsAre("g.bin"));
}

// An absent folder gives an empty list, the same answer as a folder without matches, so a caller
// needs no separate check first.
TEST_F(FindEntries, MissingFolderHasNoMatches) {
    EXPECT_TRUE(FindEntriesEndingWith(Dir() + "/absent", ".dfu").empty());
}

// ---- ScanLocalFiles, table-driven ----

struct ScanCase {
    // Becomes the first half of the generated test name, so it must be unique in the table and
    // hold only letters, digits or underscores, as GoogleTest demands of parameter names.
    const char* label;
    std::vector<std::string> files;
    std::vector<std::string> folders;
    // The texts behind the scan notice: "/name" is that entry's full path,
    // anything else a message key (see MessageFor).
    std::vector<std::string> expected;
    // The expected return value, which also selects the set of after-effects the test body checks.
    bool result;
    // A refused name can still leave its number here: "201906010.dfu" is judged bad, yet 201906010
    // is stored.
    std::int32_t arm;   // firmware[0].availableVersion afterwards
    std::int32_t fpga;  // firmware[1].availableVersion afterwards
};

// GoogleTest uses this to show the label when a case fails, in place of a dump of the object's
// bytes.
std::ostream& operator<<(std::ostream& out, const ScanCase& scanCase) { return out << scanCase.label; }

// The lookup uses at(), which throws on an unknown key, so a misspelt key in the table fails its
// test instead of being compared with an empty text.
std::string MessageFor(const std::string& key, Language language) {
    const bool zhText = language == Language::Chinese;
    static const std::map<std::string, std::pair<std::string, std::string>> messages = {
        {"multipleDfu", {en::kMultipleDfu, zh::kMultipleDfu}}, {"noDfu", {en::kNoDfu, zh::kNoDfu}},
        {"badDfu", {en::kBadDfu, zh::kBadDfu}},                {"multipleBin", {en::kMultipleBin, zh::kMultipleBin}},
        {"noBin", {en::kNoBin, zh::kNoBin}},                   {"badBin", {en::kBadBin, zh::kBadBin}},
    };
    const auto& pair = messages.at(key);
    return zhText ? pair.second : pair.first;
}

// Equal to 0, so the check on a version field cannot tell "no name was read" from "the name was
// read as 0". In rows like "TenLettersDfuName" the plain 0 marks the second meaning for the
// reader.
constexpr std::int32_t kUnset = 0;

// The rows show the order of judgement: the DFU file is settled first, and a failure there ends
// the scan before any BIN file is logged. A DFU name needs ten characters and a value not below
// 2018010101, so 2017123101 is refused. A BIN name may have up to five characters and a value up
// to 100, so "00005" passes as 5 while "000005" and "101" fail. The number is stored before it is
// judged: "20190601011" is capped at 2147483647, kept, and then refused for its length.
const ScanCase kScanCases[] = {
    {"OneOfEach", {"2019060101.dfu", "7.bin"}, {}, {"/2019060101.dfu", "/7.bin"}, true, 2019060101, 7},
    {"LowestArmVersion", {"2018010101.dfu", "100.bin"}, {}, {"/2018010101.dfu", "/100.bin"}, true, 2018010101, 100},
    {"TwoDfuFilesBinNotSearched",
     {"2019060101.dfu", "2019060102.dfu", "7.bin"}, {},
     {"/2019060101.dfu", "/2019060102.dfu", "multipleDfu"}, false, kUnset, kUnset},
    {"ThreeDfuFilesStopAtTheSecond",
     {"2019060101.dfu", "2019060102.dfu", "2019060103.dfu"}, {},
     {"/2019060101.dfu", "/2019060102.dfu", "multipleDfu"}, false, kUnset, kUnset},
    {"NoDfuFile", {"7.bin"}, {}, {"noDfu"}, false, kUnset, kUnset},
    {"UpperCaseExtensionIsNoMatch", {"2019060101.DFU", "7.bin"}, {}, {"noDfu"}, false, kUnset, kUnset},
    {"NineCharacterDfuName", {"201906010.dfu", "7.bin"}, {}, {"/201906010.dfu", "badDfu"}, false, 201906010, kUnset},
    {"ElevenCharacterDfuName",
     {"20190601011.dfu", "7.bin"}, {}, {"/20190601011.dfu", "badDfu"}, false, 2147483647, kUnset},
    {"TenDigitsBelowTheFirstVersion",
     {"2017123101.dfu", "7.bin"}, {}, {"/2017123101.dfu", "badDfu"}, false, 2017123101, kUnset},
    {"TenLettersDfuName", {"abcdefghij.dfu", "7.bin"}, {}, {"/abcdefghij.dfu", "badDfu"}, false, 0, kUnset},
    {"EmptyDfuName", {".dfu", "7.bin"}, {}, {"/.dfu", "badDfu"}, false, 0, kUnset},
    {"FolderNamedLikeADfuFileCounts", {"7.bin"}, {"2019060101.dfu"}, {"/2019060101.dfu", "/7.bin"}, true, 2019060101, 7},
    {"FolderAndFileAreTwoMatches",
     {"2019060102.dfu", "7.bin"}, {"2019060101.dfu"},
     {"/2019060101.dfu", "/2019060102.dfu", "multipleDfu"}, false, kUnset, kUnset},
    {"OtherFilesAreIgnored",
     {"2019060101.dfu", "7.bin", "readme.txt", "2019060102.dfu.bak", "8.bin.old", "9.BIN"}, {},
     {"/2019060101.dfu", "/7.bin"}, true, 2019060101, 7},
    {"TwoBinFiles",
     {"2019060101.dfu", "7.bin", "8.bin"}, {}, {"/2019060101.dfu", "/7.bin", "/8.bin", "multipleBin"}, false,
     2019060101, kUnset},
    {"NoBinFileKeepsTheArmVersion", {"2019060101.dfu"}, {}, {"/2019060101.dfu", "noBin"}, false, 2019060101, kUnset},
    {"SixCharacterBinName",
     {"2019060101.dfu", "000005.bin"}, {}, {"/2019060101.dfu", "/000005.bin", "badBin"}, false, 2019060101, 5},
    {"BinVersionAboveHundred",
     {"2019060101.dfu", "101.bin"}, {}, {"/2019060101.dfu", "/101.bin", "badBin"}, false, 2019060101, 101},
    {"FiveCharacterBinName", {"2019060101.dfu", "00005.bin"}, {}, {"/2019060101.dfu", "/00005.bin"}, true, 2019060101, 5},
    {"EmptyBinNameIsVersionZero", {"2019060101.dfu", ".bin"}, {}, {"/2019060101.dfu", "/.bin"}, true, 2019060101, 0},
    {"BinNameWithoutDigitsIsVersionZero",
     {"2019060101.dfu", "abc.bin"}, {}, {"/2019060101.dfu", "/abc.bin"}, true, 2019060101, 0},
    {"LeadingZeroBinNamePasses", {"2019060101.dfu", "05.bin"}, {}, {"/2019060101.dfu", "/05.bin"}, true, 2019060101, 5},
    // Characters are counted, not bytes: three here, in seven bytes of UTF-8.
    {"ThreeCharacterBinNameInUtf8",
     {"2019060101.dfu", "9\u4e2d\u6587.bin"}, {}, {"/2019060101.dfu", "/9\u4e2d\u6587.bin"}, true, 2019060101, 9},
    {"SixCharacterBinNameInUtf8",
     {"2019060101.dfu", "1\u4e2d\u6587\u4e2d\u6587\u4e2d.bin"}, {},
     {"/2019060101.dfu", "/1\u4e2d\u6587\u4e2d\u6587\u4e2d.bin", "badBin"}, false, 2019060101, 1},
    {"NegativeBinVersionPasses", {"2019060101.dfu", "-5.bin"}, {}, {"/2019060101.dfu", "/-5.bin"}, true, 2019060101, -5},
};

// WithParamInterface adds the parameter to a fixture that already is a GoogleTest class;
// TestWithParam would bring in a second Test base.
class ScanLocalFilesTable : public WorkflowTest, public ::testing::WithParamInterface<std::tuple<ScanCase, Language>> {};

// Calls the scan directly, with no worker thread, so the log, the controls and the workflow's
// state can be read as soon as the call returns.
TEST_P(ScanLocalFilesTable, LogsMatchesAndJudgesNames) {
    const auto& [scanCase, language] = GetParam();
    for (const std::string& name : scanCase.files) PutFile(name);
    for (const std::string& name : scanCase.folders) PutFolder(name);
    // The language is a global and not an argument of the workflow, so it has to be set before the
    // scan writes its first notice.
    g_language = language;

    UpdateWorkflow workflow(Deps(), Settings());
    EXPECT_EQ(workflow.ScanLocalFiles(), scanCase.result);

    // The scan notice comes first in every case, even when nothing matches, so it is added here
    // and left out of the table.
    std::vector<std::string> expected{language == Language::Chinese ? zh::kScan : en::kScan};
    for (const std::string& item : scanCase.expected) {
        // "/7.bin" turns into the test folder's path followed by "/7.bin", while "noBin" is looked
        // up in the language under test.
        expected.push_back(item[0] == '/' ? Dir() + item : MessageFor(item, language));
    }
    // Compares the whole log in order, so one line too many fails as well. This is what proves
    // that "7.bin" is not searched for after two DFU files.
    EXPECT_THAT(view.Texts(), ElementsAreArray(expected));
    EXPECT_EQ(workflow.firmware(kArm).availableVersion, scanCase.arm);
    EXPECT_EQ(workflow.firmware(kFpga).availableVersion, scanCase.fpga);
    // An accepted folder leaves the controls alone and asks for no pause, because the run is to go
    // on. A refused one hands the controls back, asks for a halt and returns to the first step, so
    // that the next start begins afresh.
    if (scanCase.result) {
        EXPECT_TRUE(view.Controls().empty());
        EXPECT_FALSE(workflow.TakePauseRequest().has_value());
    } else {
        EXPECT_THAT(view.Controls(), ElementsAre("EnableOptions(true)", "EnableStart(true)"));
        // An empty optional is unequal to any value, so this also fails when no pause was
        // requested at all.
        EXPECT_EQ(workflow.TakePauseRequest(), PauseReason::Halted);
        EXPECT_EQ(workflow.step(), UpdateStep::CheckService);
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, ScanLocalFilesTable,
                         ::testing::Combine(::testing::ValuesIn(kScanCases),
                                            ::testing::Values(Language::English, Language::Chinese)),
                         [](const auto& info) {
                             // Gives names such as "OneOfEach_English"; without the language
                             // suffix the two runs of a case would share one name, which
                             // GoogleTest rejects.
                             return std::string(std::get<0>(info.param).label) +
                                    (std::get<1>(info.param) == Language::Chinese ? "_Chinese" : "_English");
                         });

// ---- Whole runs in local mode ----

class LocalRun : public WorkflowTest {
protected:
    // The instrument's versions decide which upgrades a run makes: the ARM text equals the usual
    // DFU file, so step 5 has nothing to do, and FPGA version 5 makes "7.bin" an upgrade but
    // "5.bin" not.
    void SetUp() override {
        WorkflowTest::SetUp();
        view.SetOptions({.localFiles = true});
        instrument.armText = "2019060101";
        instrument.fpgaVersion = 5;
    }
};

// Follows one run from start to finish. The ARM versions are equal, so only the FPGA is upgraded,
// from 5 to 7, and the contents of "7.bin" must reach the instrument unchanged.
TEST_F(LocalRun, UsesTheFilesBesideTheProgramAndNoNetwork) {
    PutFile("2019060101.dfu", "image");
    PutFile("7.bin", "local bits");
    RunOnce();

    EXPECT_THAT(view.Texts(),
                ElementsAre(en::kLocalNoInternet,                                                         // step 0
                            en::kFindNormal, en::kGetVersion, "type Normal ArmVersion:2019060101",  // step 1
                            "FPGAVersion:05",
                            en::kLocalNoDownload,                                                         // step 2
                            en::kScan, Dir() + "/2019060101.dfu", Dir() + "/7.bin",                       // step 3
                            en::kFindNormal,                                                              // step 4
                            en::kNoArmNeeded,                                                             // step 5
                            en::kFindNormal, en::kStartFpga, en::kFpgaOk,                                 // step 6
                            en::kCompleted));
    EXPECT_TRUE(service.Probes().empty());
    EXPECT_TRUE(service.Queries().empty());
    EXPECT_TRUE(service.Downloads().empty());
    // An ASSERT, because the next line reads element 0 and must not run on an empty list.
    ASSERT_EQ(instrument.Sent().size(), 1u);
    EXPECT_EQ(instrument.SentTexts()[0], "local bits");
    // Step 0 in local mode does not pause.
    const std::vector<std::uint32_t> pauses = clock.Pauses();
    // The pause that a run with the service makes in step 0 would come first in this list; here it
    // begins with 300, from a later step.
    EXPECT_THAT(std::vector<std::uint32_t>(pauses.begin(), pauses.begin() + 2), ElementsAre(300, 1600));
    // The versions came from file names and not from a service reply, so no address was ever
    // filled in.
    EXPECT_TRUE(Workflow().firmware(kArm).downloadUrl.empty());
}

// The fixed positions follow the order of the English run above: one line from step 0, four from
// step 1, then the notices at 5 and 6. "5.bin" equals the instrument's version, so the run
// completes without sending anything.
TEST_F(LocalRun, NoticesInChinese) {
    g_language = Language::Chinese;
    PutFile("2019060101.dfu");
    PutFile("5.bin");
    RunOnce();

    const std::vector<std::string> texts = view.Texts();
    EXPECT_EQ(texts[0], zh::kLocalNoInternet);
    EXPECT_EQ(texts[5], zh::kLocalNoDownload);
    EXPECT_EQ(texts[6], zh::kScan);
    EXPECT_EQ(texts.back(), zh::kCompleted);
}

TEST_F(LocalRun, RejectedFolderHaltsAtStepThree) {
    PutFile("2019060101.dfu");
    RunOnce();

    const std::vector<std::string> texts = view.Texts();
    EXPECT_THAT(std::vector<std::string>(texts.end() - 3, texts.end()),
                ElementsAre(en::kScan, Dir() + "/2019060101.dfu", en::kNoBin));
    // The pause entry is absent from the table test's list: there the scan only requests the
    // pause, while here the worker carries it out and the view is told.
    EXPECT_THAT(view.Controls(), ElementsAre("EnableOptions(true)", "EnableStart(true)", "Paused(Halted)"));
    EXPECT_EQ(Workflow().step(), UpdateStep::CheckService);
    // The DFU name was accepted before the BIN search failed, and the halt does not clear its
    // version.
    EXPECT_EQ(Workflow().firmware(kArm).availableVersion, 2019060101);
}

// "05.bin" passes the name rule, but step 6 looks for "5.bin".
TEST_F(LocalRun, LeadingZeroBinNameCannotBeOpenedAtStepSix) {
    instrument.fpgaVersion = 2;  // below 5: the FPGA is to be upgraded
    PutFile("2019060101.dfu");
    PutFile("05.bin");
    RunOnce();

    const std::vector<std::string> texts = view.Texts();
    EXPECT_THAT(std::vector<std::string>(texts.end() - 3, texts.end()),
                ElementsAre(en::kNoArmNeeded, en::kFindNormal, "Can not open file: No such file or directory"));
    EXPECT_THAT(view.Controls(), ElementsAre("EnableOptions(true)", "EnableStart(true)", "Paused(Halted)"));
    // Version 5 is above the instrument's 2, yet after the halt the flag reads false, so no
    // upgrade is left pending.
    EXPECT_FALSE(Workflow().fpgaUpgradeNeeded());
    EXPECT_TRUE(instrument.Sent().empty());
}

// The scan goes by names and accepts the folder as version 7. Since 7 is above 5, step 6 tries to
// read it, and only there does the system's error appear.
TEST_F(LocalRun, FolderNamedLikeTheBinFileCannotBeRead) {
    PutFile("2019060101.dfu");
    PutFolder("7.bin");
    RunOnce();

    EXPECT_EQ(view.Texts().back(), "Can not open file: Is a directory");
    EXPECT_TRUE(instrument.Sent().empty());
}

TEST_F(LocalRun, OversizeBinFileHalts) {
    PutFile("2019060101.dfu");
    // 0x100001 is 1048577 bytes, one more than 1 MiB. The name is valid, so the scan passes and
    // the size is what stops the run, before anything is sent.
    PutFile("7.bin", std::string(0x100001, 'b'));
    RunOnce();

    EXPECT_EQ(view.Texts().back(), "FPGA file too large: " + Dir() + "/7.bin");
    EXPECT_THAT(view.Controls(), ElementsAre("EnableOptions(true)", "EnableStart(true)", "Paused(Halted)"));
    EXPECT_TRUE(instrument.Sent().empty());
}

// The instrument's 2019010101 is below the file's 2019060101, so the ARM upgrade runs, while the
// equal FPGA version 5 keeps step 6 out of the picture. The programmer must receive the full path,
// once.
TEST_F(LocalRun, ArmUpgradeOpensTheDfuFileByItsVersion) {
    UseDeviceModel(Mode::Normal);
    instrument.armText = "2019010101";
    PutFile("2019060101.dfu");
    PutFile("5.bin");
    RunOnce();

    EXPECT_THAT(dfu.Paths(), ElementsAre(Dir() + "/2019060101.dfu"));
    EXPECT_EQ(view.Texts().back(), en::kCompleted);
}

}  // namespace
}  // namespace qv::updater::test
