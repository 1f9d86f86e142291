// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The headless run with a played instrument and a clock without pauses: how
// each way a run can end becomes the exit status.
#include "cli/headless_run.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

namespace qv::updater {
namespace {

class PlayedInstrument final : public Instrument {
public:
    std::int16_t DeviceConnect(std::uint16_t slot) override { return inNormalMode && slot == 0 ? 1 : 0; }
    std::int16_t IsAutomotive(std::uint16_t) override { return 0; }
    std::int32_t GetArmVersion(std::uint16_t, char* text) override {
        std::memcpy(text, "2024061501", 10);
        return 10;
    }
    std::int16_t GetFpgaVersion(std::uint16_t, std::int16_t* version) override {
        *version = 3;
        return 1;
    }
    std::int16_t UpdateFpga(std::uint16_t, const std::uint8_t* data, std::uint32_t taggedLength) override {
        std::lock_guard lock(mutex);
        received.assign(data, data + (taggedLength & 0xFFFFFu));
        ++fpgaUpdates;
        return 1;
    }

    std::atomic<bool> inNormalMode{true};
    std::atomic<int> fpgaUpdates{0};
    std::mutex mutex;
    std::vector<std::uint8_t> received;
};

class UnreachableService final : public UpdateService {
public:
    bool IsServiceReachable(const std::string&) override { return false; }
    GetResult Get(const std::string&, std::string& reply) override {
        reply.clear();
        return GetResult::Failed;
    }
    bool Download(const std::string&, const std::string&) override { return false; }
};

// An instrument that waits in DFU mode; its upgrade never succeeds.
class OneDfuDevice final : public DfuProgrammer {
public:
    int CountDfuDevices(UpdateLog&) override {
        ++counts;
        return 1;
    }
    bool UpgradeArmFirmware(const std::string&, UpdateLog&) override { return false; }
    void LeaveDfuMode(UpdateLog&) override {}
    std::atomic<int> counts{0};
};

class InstantClock final : public WorkflowClock {
public:
    void Pause(std::uint32_t) override {}
    TimeOfDay Now() override { return {9, 5, 7}; }
};

class HeadlessRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::path(::testing::TempDir()) / ("qv-headless-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        out_ = std::tmpfile();
        err_ = std::tmpfile();
        stdinPipe_ = MakePipe();
    }
    void TearDown() override {
        std::fclose(out_);
        std::fclose(err_);
        ::close(stdinPipe_[0]);
        ::close(stdinPipe_[1]);
        std::filesystem::remove_all(folder_);
    }

    static std::array<int, 2> MakePipe() {
        std::array<int, 2> fds{-1, -1};
        EXPECT_EQ(::pipe(fds.data()), 0);
        return fds;
    }

    void PutFile(const std::string& name, const std::string& bytes) {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }

    int Run(const UpdaterOptions& options, DfuProgrammer& dfu) {
        WorkflowSettings settings{folder_.string(), "https://update.invalid", "http://update.invalid"};
        return RunHeadless(HeadlessRun{options, settings, instrument_, service_, dfu, clock_,
                                       CommandLineIo{stdinPipe_[0], out_, err_}, [](int status) {
                                           ADD_FAILURE() << "the run abandoned a step, status " << status;
                                           std::abort();
                                       }});
    }
    int Run(const UpdaterOptions& options) { return Run(options, NoDfuProgrammer()); }

    static UpdaterOptions LocalRun() {
        UpdaterOptions options;
        options.cli = true;
        options.localFiles = true;
        return options;
    }

    static std::string Contents(std::FILE* file) {
        std::fflush(file);
        std::rewind(file);
        std::string text;
        for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
        return text;
    }
    std::vector<std::string> OutLines() {
        std::vector<std::string> lines;
        std::istringstream text(Contents(out_));
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines;
    }

    std::filesystem::path folder_;
    std::FILE* out_ = nullptr;
    std::FILE* err_ = nullptr;
    std::array<int, 2> stdinPipe_{};
    PlayedInstrument instrument_;
    UnreachableService service_;
    InstantClock clock_;
};

const char kCompleted[] = "09:05:07  \t>> >> >> >> >> >> >Upgrade completed << << << << << << << << << << << ";

TEST_F(HeadlessRunTest, ACompletedUpgradeEndsWithStatusZero) {
    PutFile("2024010101.dfu", "arm image");
    PutFile("7.bin", "bitstream QVFPGAVER\x07");
    EXPECT_EQ(Run(LocalRun()), 0);
    const std::vector<std::string> lines = OutLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), kCompleted);
    EXPECT_EQ(instrument_.fpgaUpdates.load(), 1);
    EXPECT_EQ(instrument_.received, std::vector<std::uint8_t>({'b', 'i', 't', 's', 't', 'r', 'e', 'a', 'm', ' ', 'Q',
                                                               'V', 'F', 'P', 'G', 'A', 'V', 'E', 'R', 7}));
    EXPECT_EQ(Contents(err_), "");
}

TEST_F(HeadlessRunTest, AHaltEndsWithStatusOne) {
    EXPECT_EQ(Run(LocalRun()), 1);
    const std::vector<std::string> lines = OutLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "09:05:07  No Arm upgrade file *.dfu ! !");
    EXPECT_EQ(instrument_.fpgaUpdates.load(), 0);
}

// No terminal and no --device-type: the run ends with 2 and the worker,
// joined, asks no second time.
TEST_F(HeadlessRunTest, AnUnaskableDeviceTypeEndsWithStatusTwo) {
    instrument_.inNormalMode = false;
    OneDfuDevice dfu;
    EXPECT_EQ(Run(LocalRun(), dfu), 2);
    EXPECT_EQ(Contents(err_),
              "LyraAutoUpdate: an instrument waits in DFU mode and its type is unknown; pass --device-type A|B\n");
    EXPECT_EQ(dfu.counts.load(), 1) << "the question was not asked again";
}

TEST_F(HeadlessRunTest, TheDeviceTypeOptionLetsADfuInstrumentThrough) {
    instrument_.inNormalMode = false;
    OneDfuDevice dfu;
    UpdaterOptions options = LocalRun();
    options.deviceType = DeviceTypeAnswer::DeviceA;
    // Without files the run halts at the file check, past the question.
    EXPECT_EQ(Run(options, dfu), 1);
    EXPECT_EQ(Contents(err_), "");
}

// Batch mode: a SIGINT is Stop. The instrument in hand is finished and the
// run ends with 0.
TEST_F(HeadlessRunTest, InBatchModeSigintFinishesTheInstrumentThenEnds) {
    PutFile("2024010101.dfu", "arm image");
    PutFile("7.bin", "QVFPGAVER\x07");
    UpdaterOptions options = LocalRun();
    options.batchMode = true;
    std::atomic<bool> done{false};
    std::thread interrupter([&] {
        // The run is under way (its handler installed) once an FPGA upgrade
        // happened; it cannot end before the interrupt.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (instrument_.fpgaUpdates.load() < 2 && std::chrono::steady_clock::now() < deadline && !done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!done) ::kill(::getpid(), SIGINT);
    });
    const int status = Run(options);
    done = true;
    interrupter.join();
    EXPECT_EQ(status, 0);
    const std::vector<std::string> lines = OutLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), kCompleted);
    EXPECT_GE(instrument_.fpgaUpdates.load(), 2);
    EXPECT_NE(Contents(err_).find("stopping after the current instrument"), std::string::npos);
}

TEST_F(HeadlessRunTest, SigintHandlingEndsWithTheRun) {
    PutFile("2024010101.dfu", "arm image");
    PutFile("7.bin", "QVFPGAVER\x07");
    struct sigaction before {};
    ::sigaction(SIGINT, nullptr, &before);
    ASSERT_EQ(Run(LocalRun()), 0);
    struct sigaction after {};
    ::sigaction(SIGINT, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace qv::updater
