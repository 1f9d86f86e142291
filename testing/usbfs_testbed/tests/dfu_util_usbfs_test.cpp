// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// dfu-util, a DfuSe host nobody here wrote, as a child of the test against
// the simulated boot loader on the emulated usbfs: it lists the device,
// reads and writes its flash (raw images and the files qvdfu packs), leaves
// through manifestation, meets a read-only sector, mass-erases and resets
// it; and it reads back, byte for byte, what this project's engine wrote.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dfu_hosts.h"
#include "dfuse_file_temp_folder.h"
#include "qv/sim/dfu_arm_version.h"
#include "qv/testing/child_process.h"
#include "qv/usbfs_testbed/usbfs_testbed.h"

namespace qv::usbfs {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using dfu::test::TempFolder;
using test::ChildResult;

constexpr std::uint32_t kFlashBase = 0x08000000;
constexpr unsigned kWaitMs = 5000;
// Three 16 KiB sectors and part of a fourth.
constexpr std::size_t kImageBytes = 40 * 1024 + 300;

Bytes Pattern(std::size_t size, unsigned seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 13 + seed + (i >> 10));
    return bytes;
}

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

std::string Report(const ChildResult& r) { return "exit " + std::to_string(r.exitStatus) + "\n" + r.out + r.err; }

// Internal flash with the default sectors, its first `programmed` bytes written with a pattern.
sim::DfuTarget InternalFlash(std::size_t programmed = 0, const std::vector<sim::FlashSectorRun>& layout = {}) {
    sim::FlashModel flash = layout.empty() ? sim::FlashModel::DefaultInternal() : sim::FlashModel(kFlashBase, layout);
    const Bytes bytes = Pattern(programmed, 7);
    if (programmed > 0) flash.Write(kFlashBase, bytes.data(), bytes.size());
    return sim::DfuTarget{"Internal Flash  ", 'g', std::move(flash)};
}

class DfuUtilInterop : public ::testing::Test {
protected:
    void SetUp() override {
        if (!UsbfsTestbed::Available()) GTEST_SKIP() << "needs umockdev-wrapper";
        if (!DfuUtilInstalled()) GTEST_SKIP() << "dfu-util is not installed (scripts/setup installs it)";
    }

    // The instrument's boot loader, in DFU mode on the bus.
    void StartBootLoader(sim::DfuTarget internal = InternalFlash()) {
        testbed_ = std::make_unique<UsbfsTestbed>();
        host_ = std::make_shared<sim::InstrumentHost>();
        instrument_ = testbed_->AddInstrument(host_);
        sim::DfuBootloaderOptions options;
        options.pollTimes = {1, 0, 0};
        options.targets = {std::move(internal),
                           sim::DfuTarget{"Option Bytes  ", 'e', sim::FlashModel(0x1FFFC000, {{1, 16}})}};
        bootLoader_ = testbed_->AddBootLoaderBehind(instrument_, host_, std::move(options));
        testbed_->EnterDfuMode(instrument_, bootLoader_);
    }

    sim::DfuBootloaderDevice& model() {
        return static_cast<sim::DfuBootloaderDevice&>(testbed_->Device(bootLoader_).model());
    }
    Bytes FlashAt(std::uint32_t address, std::size_t length) {
        Bytes bytes;
        model().Flash(0).Read(address, length, &bytes);
        return bytes;
    }
    std::string Write(const std::string& name, const Bytes& bytes) { return folder_.Write(name, bytes).string(); }

    TempFolder folder_;
    std::unique_ptr<UsbfsTestbed> testbed_;
    std::shared_ptr<sim::InstrumentHost> host_;
    int instrument_ = 0;
    int bootLoader_ = 0;
};

TEST_F(DfuUtilInterop, DfuUtilListsBothAlternatesWithTheirLayoutsAndTheSerial) {
    StartBootLoader();
    const ChildResult list = RunDfuUtil({"-l"});
    ASSERT_EQ(list.exitStatus, 0) << Report(list);
    EXPECT_NE(list.out.find("Found DFU: [0483:df11] ver=2200"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("alt=0, name=\"@Internal Flash  /0x08000000/04*016Kg,01*064Kg,07*128Kg\", "
                            "serial=\"QVSIM-000001\""),
              std::string::npos)
        << list.out;
    EXPECT_NE(list.out.find("alt=1, name=\"@Option Bytes  /0x1FFFC000/01*016 e\""), std::string::npos) << list.out;
}

TEST_F(DfuUtilInterop, DfuUtilUploadReadsWhatTheFlashHolds) {
    StartBootLoader(InternalFlash(kImageBytes));
    const std::string out = (folder_ / "upload.bin").string();
    const ChildResult upload =
        RunDfuUtil({"-a", "0", "-s", Hex(kFlashBase) + ":" + std::to_string(kImageBytes), "-U", out});
    ASSERT_EQ(upload.exitStatus, 0) << Report(upload);
    EXPECT_EQ(TempFolder::Read(out), Pattern(kImageBytes, 7));
}

TEST_F(DfuUtilInterop, DfuUtilDownloadsARawImageThatReadsBackByteForByte) {
    StartBootLoader(InternalFlash(64 * 1024));
    const Bytes image = Pattern(kImageBytes, 91);
    const ChildResult download = RunDfuUtil({"-a", "0", "-s", Hex(kFlashBase), "-D", Write("image.bin", image)});
    ASSERT_EQ(download.exitStatus, 0) << Report(download);
    EXPECT_EQ(FlashAt(kFlashBase, image.size()), image);
    // The rest of the sectors it erased is erased, not left over.
    EXPECT_EQ(FlashAt(kFlashBase + image.size(), 48 * 1024 - image.size()),
              Bytes(48 * 1024 - image.size(), sim::FlashModel::kErased));

    const std::string back = (folder_ / "back.bin").string();
    const ChildResult upload =
        RunDfuUtil({"-a", "0", "-s", Hex(kFlashBase) + ":" + std::to_string(image.size()), "-U", back});
    ASSERT_EQ(upload.exitStatus, 0) << Report(upload);
    EXPECT_EQ(TempFolder::Read(back), image);
}

TEST_F(DfuUtilInterop, DfuUtilDownloadsAFileQvdfuPacked) {
    StartBootLoader();
    constexpr std::uint32_t kAddress = kFlashBase + 0x4000;
    const Bytes image = Pattern(kImageBytes, 5);
    const std::string packed = (folder_ / "image.dfu").string();
    const ChildResult pack =
        test::RunToEnd(QVDFU_PATH, {"pack", "--address", Hex(kAddress), Write("image.bin", image), packed}, 30s);
    ASSERT_EQ(pack.exitStatus, 0) << Report(pack);

    const ChildResult download = RunDfuUtil({"-a", "0", "-D", packed});
    ASSERT_EQ(download.exitStatus, 0) << Report(download);
    EXPECT_EQ(FlashAt(kAddress, image.size()), image);
    EXPECT_EQ(FlashAt(kFlashBase, 0x4000), Bytes(0x4000, sim::FlashModel::kErased));
}

TEST_F(DfuUtilInterop, DfuUtilLeaveStartsTheWrittenApplication) {
    StartBootLoader();
    constexpr const char* kVersion = "2027010401";
    const Bytes image = sim::ImageWithArmVersion(kImageBytes, kVersion);
    const ChildResult download =
        RunDfuUtil({"-a", "0", "-s", Hex(kFlashBase) + ":leave", "-D", Write("image.bin", image)});
    ASSERT_EQ(download.exitStatus, 0) << Report(download);
    ASSERT_TRUE(testbed_->WaitPlugged(instrument_, true, kWaitMs)) << Report(download);
    EXPECT_FALSE(testbed_->IsPlugged(bootLoader_));
    EXPECT_EQ(host_->With([](sim::Instrument& m) { return m.state().armVersion; }), kVersion);
    EXPECT_EQ(FlashAt(kFlashBase, image.size()), image);
}

TEST_F(DfuUtilInterop, DfuUtilIsRefusedASectorTheLayoutMarksReadOnly) {
    // The first sector readable only ('a'), the others whole ('g').
    StartBootLoader(InternalFlash(16 * 1024, {{1, 16 * 1024, 'a'}, {3, 16 * 1024, sim::kTargetSectorType}}));
    const Bytes before = FlashAt(kFlashBase, 32 * 1024);
    const ChildResult download =
        RunDfuUtil({"-a", "0", "-s", Hex(kFlashBase), "-D", Write("image.bin", Pattern(4096, 3))});
    EXPECT_NE(download.exitStatus, 0) << Report(download);
    EXPECT_NE(download.err.find("is not writeable"), std::string::npos) << Report(download);
    EXPECT_EQ(FlashAt(kFlashBase, 32 * 1024), before);
}

TEST_F(DfuUtilInterop, DfuUtilForcedMassEraseClearsTheWholeFlashBeforeItWrites) {
    constexpr std::size_t kWholeFlash = 1024 * 1024;
    StartBootLoader(InternalFlash(kWholeFlash));
    const Bytes image = Pattern(4096, 17);
    const ChildResult download =
        RunDfuUtil({"-a", "0", "-s", Hex(kFlashBase) + ":mass-erase:force", "-D", Write("image.bin", image)});
    ASSERT_EQ(download.exitStatus, 0) << Report(download);
    EXPECT_EQ(FlashAt(kFlashBase, image.size()), image);
    // Far beyond any sector the image touches.
    EXPECT_EQ(FlashAt(kFlashBase + 0x80000, 0x80000), Bytes(0x80000, sim::FlashModel::kErased));
}

TEST_F(DfuUtilInterop, DfuUtilResetReturnsTheBootLoaderToIdleOnTheSameAddress) {
    StartBootLoader();
    const Bytes image = Pattern(2048, 1);
    const ChildResult reset = RunDfuUtil({"-a", "0", "-s", Hex(kFlashBase), "-D", Write("image.bin", image), "-R"});
    ASSERT_EQ(reset.exitStatus, 0) << Report(reset);
    EXPECT_EQ(testbed_->Counts().byName["RESET"], 1u);
    // dfu-util detaches first, which a device already in DFU mode refuses
    // (dfuERROR); the reset starts the boot loader afresh.
    EXPECT_EQ(model().state(), sim::dfu::State::DfuIdle);
    EXPECT_EQ(model().status(), sim::dfu::Status::Ok);
    EXPECT_EQ(FlashAt(kFlashBase, image.size()), image);
    // Same descriptors after the reset: the kernel keeps the device as it was.
    EXPECT_TRUE(testbed_->IsPlugged(bootLoader_));
    const ChildResult list = RunDfuUtil({"-l"});
    EXPECT_NE(list.out.find("devnum=3,"), std::string::npos) << list.out;
}

TEST_F(DfuUtilInterop, DfuUtilUploadsByteForByteWhatTheEngineWrote) {
    StartBootLoader(InternalFlash(128 * 1024));
    const Bytes image = Pattern(kImageBytes, 33);
    ASSERT_EQ(ProgramWithEngine(kFlashBase + 0x4000, image), "");
    const std::string back = (folder_ / "back.bin").string();
    const ChildResult upload =
        RunDfuUtil({"-a", "0", "-s", Hex(kFlashBase + 0x4000) + ":" + std::to_string(image.size()), "-U", back});
    ASSERT_EQ(upload.exitStatus, 0) << Report(upload);
    EXPECT_EQ(TempFolder::Read(back), image);
    // The sector before the image is not the engine's to touch.
    EXPECT_EQ(FlashAt(kFlashBase, 0x4000), Pattern(0x4000, 7));
}

}  // namespace
}  // namespace qv::usbfs
