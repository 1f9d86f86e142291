// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Test doubles for the update workflow's seams, and a fixture that wires them
// into an UpdateWorker with a temporary program folder.
//
// Every double is mutex-protected: the worker thread calls it while the test
// thread configures and inspects it. Configure before Start (or through the
// setters); inspect after WaitUntilPaused. The clock's pauses return at once
// and advance a virtual time, so whole runs take milliseconds.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "qv/portable/utf8_path.h"
#include "qv/updater/dfu_programmer.h"
#include "qv/updater/instrument.h"
#include "qv/updater/language.h"
#include "qv/updater/update_service.h"
#include "qv/updater/update_worker.h"
#include "qv/updater/update_workflow.h"
#include "qv/updater/workflow_clock.h"
#include "qv/updater/workflow_view.h"

namespace qv::updater::test {

// The versions the whole-run and halt tests start the instrument with.
inline constexpr int kArmVersion = 2019060101;
inline constexpr int kFpgaVersion = 7;

// One ordered record of what the fakes saw, across all of them: log texts
// ("log: ..."), pauses ("pause 300"), DFU calls, FPGA transfers, questions.
class Trace {
public:
    void Add(std::string event) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    std::vector<std::string> Events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
};

// ---- Clock ----

class FakeClock final : public WorkflowClock {
public:
    explicit FakeClock(Trace* trace = nullptr, TimeOfDay start = {10, 0, 0}) : trace_(trace), start_(start) {}

    void Pause(std::uint32_t ms) override {
        {
            std::lock_guard lock(mutex_);
            pauses_.push_back(ms);
            elapsedMs_ += ms;
        }
        if (trace_) trace_->Add("pause " + std::to_string(ms));
    }

    TimeOfDay Now() override {
        std::lock_guard lock(mutex_);
        const std::uint64_t seconds =
            static_cast<std::uint64_t>(start_.hour) * 3600 + start_.minute * 60 + start_.second + elapsedMs_ / 1000;
        return {static_cast<int>(seconds / 3600 % 24), static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60)};
    }

    std::vector<std::uint32_t> Pauses() const {
        std::lock_guard lock(mutex_);
        return pauses_;
    }
    std::uint64_t ElapsedMs() const {
        std::lock_guard lock(mutex_);
        return elapsedMs_;
    }

private:
    Trace* trace_;
    TimeOfDay start_;
    mutable std::mutex mutex_;
    std::vector<std::uint32_t> pauses_;
    std::uint64_t elapsedMs_ = 0;
};

// ---- Window ----

class FakeView final : public WorkflowView {
public:
    explicit FakeView(Trace* trace = nullptr) : trace_(trace) {}

    // Called with the text of every logged line (without the time stamp), on
    // the worker thread, outside the view's lock.
    using TextHook = std::function<void(const std::string& text)>;

    void SetOptions(OptionBoxes options) {
        std::lock_guard lock(mutex_);
        options_ = options;
    }
    void AddTextHook(TextHook hook) {
        std::lock_guard lock(mutex_);
        hooks_.push_back(std::move(hook));
    }
    // Answers of the device-type question, one per question; NotAnswered when
    // they run out.
    void AddDeviceTypeAnswer(DeviceTypeAnswer answer) {
        std::lock_guard lock(mutex_);
        answers_.push_back(answer);
    }
    // Replaces the scripted answers (may block, e.g. to hold the worker in a step).
    void SetDeviceTypeHook(std::function<DeviceTypeAnswer()> hook) {
        std::lock_guard lock(mutex_);
        askHook_ = std::move(hook);
    }

    // ---- WorkflowView ----
    void AppendLogLine(const std::string& line) override {
        std::vector<TextHook> hooks;
        {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
            hooks = hooks_;
        }
        const std::string text = StripStamp(line);
        if (trace_) trace_->Add("log: " + text);
        for (const TextHook& hook : hooks) hook(text);
        changed_.notify_all();
    }
    OptionBoxes Options() override {
        std::lock_guard lock(mutex_);
        return options_;
    }
    void EnableOptions(bool enabled) override { Control(std::string("EnableOptions(") + (enabled ? "true" : "false") + ")"); }
    void EnableStart(bool enabled) override { Control(std::string("EnableStart(") + (enabled ? "true" : "false") + ")"); }
    DeviceTypeAnswer AskDeviceType() override {
        std::function<DeviceTypeAnswer()> hook;
        DeviceTypeAnswer answer = DeviceTypeAnswer::NotAnswered;
        {
            std::lock_guard lock(mutex_);
            ++questions_;
            hook = askHook_;
            if (!hook && !answers_.empty()) {
                answer = answers_.front();
                answers_.pop_front();
            }
        }
        if (trace_) trace_->Add("ask device type");
        return hook ? hook() : answer;
    }
    void WorkflowPaused(PauseReason reason) override {
        Control(reason == PauseReason::Finished ? "Paused(Finished)" : "Paused(Halted)");
    }

    // ---- Inspection ----
    static std::string StripStamp(const std::string& line) { return line.size() >= 10 ? line.substr(10) : line; }
    std::vector<std::string> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    // The logged texts without their "HH:MM:SS  " stamps.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const std::string& line : Lines()) texts.push_back(StripStamp(line));
        return texts;
    }
    std::vector<std::string> Controls() const {
        std::lock_guard lock(mutex_);
        return controls_;
    }
    int Questions() const {
        std::lock_guard lock(mutex_);
        return questions_;
    }
    // Waits until at least `count` logged texts equal `text`.
    bool WaitForText(const std::string& text, int count, std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] {
            int seen = 0;
            for (const std::string& line : lines_) seen += StripStamp(line) == text;
            return seen >= count;
        });
    }

private:
    void Control(std::string call) {
        {
            std::lock_guard lock(mutex_);
            controls_.push_back(call);
        }
        if (trace_) trace_->Add(call);
        changed_.notify_all();
    }

    Trace* trace_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    OptionBoxes options_;
    std::vector<TextHook> hooks_;
    std::deque<DeviceTypeAnswer> answers_;
    std::function<DeviceTypeAnswer()> askHook_;
    std::vector<std::string> lines_;
    std::vector<std::string> controls_;
    int questions_ = 0;
};

// ---- Instrument (the five QVHardDll exports) ----

class FakeInstrument final : public Instrument {
public:
    explicit FakeInstrument(Trace* trace = nullptr) : trace_(trace) {}

    // Script (set before Start, or under Lock()).
    int answeringSlot = 0;      // the slot at which the instrument answers; -1: none
    int answerFromConnect = 1;  // it answers from this connect at that slot on (1: always)
    std::function<bool()> present;  // when set, it answers at its slot exactly when this says so
    std::int16_t automotive = 0;    // dsoIsAutomotive's result
    std::string armText = "2019010101";  // written into the 128-byte buffer (no terminating zero)
    std::int16_t fpgaVersion = 5;
    std::deque<std::int16_t> updateResults;  // dsoUpdateFPGA's results, one per call
    std::int16_t defaultUpdateResult = 1;    // when they run out

    std::unique_lock<std::mutex> Lock() { return std::unique_lock(mutex_); }

    std::int16_t DeviceConnect(std::uint16_t slot) override {
        std::function<bool()> isPresent;
        bool answers = false;
        {
            std::lock_guard lock(mutex_);
            ++connects_;
            if (static_cast<int>(slot) != answeringSlot) return 0;
            ++connectsAtSlot_;
            isPresent = present;
            answers = connectsAtSlot_ >= answerFromConnect;
        }
        if (isPresent) answers = isPresent();
        return answers ? 1 : 0;
    }
    std::int16_t IsAutomotive(std::uint16_t slot) override {
        std::lock_guard lock(mutex_);
        slotsUsed_.push_back(slot);
        return automotive;
    }
    std::int32_t GetArmVersion(std::uint16_t slot, char* text) override {
        std::lock_guard lock(mutex_);
        slotsUsed_.push_back(slot);
        // The buffer must arrive zeroed, 128 bytes.
        for (int i = 0; i < 128; ++i) bufferWasZeroed_ = bufferWasZeroed_ && text[i] == 0;
        const std::size_t n = armText.size() < 128 ? armText.size() : 128;
        for (std::size_t i = 0; i < n; ++i) text[i] = armText[i];
        return 1;
    }
    std::int16_t GetFpgaVersion(std::uint16_t slot, std::int16_t* version) override {
        std::lock_guard lock(mutex_);
        slotsUsed_.push_back(slot);
        valueWasZeroed_ = valueWasZeroed_ && *version == 0;
        *version = fpgaVersion;
        return 1;
    }
    std::int16_t UpdateFpga(std::uint16_t slot, const std::uint8_t* data, std::uint32_t taggedLength) override {
        std::int16_t result;
        {
            std::lock_guard lock(mutex_);
            slotsUsed_.push_back(slot);
            const std::size_t length = taggedLength & 0xFFFFFu;
            sent_.emplace_back(data, data + length);
            sizeWords_.push_back(taggedLength);
            if (updateResults.empty()) {
                result = defaultUpdateResult;
            } else {
                result = updateResults.front();
                updateResults.pop_front();
            }
        }
        if (trace_) trace_->Add("update fpga " + std::to_string(taggedLength & 0xFFFFFu) + " bytes");
        return result;
    }

    // Inspection.
    int Connects() const {
        std::lock_guard lock(mutex_);
        return connects_;
    }
    std::vector<std::vector<std::uint8_t>> Sent() const {
        std::lock_guard lock(mutex_);
        return sent_;
    }
    // The transfers as byte strings.
    std::vector<std::string> SentTexts() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> texts;
        for (const auto& data : sent_) texts.emplace_back(data.begin(), data.end());
        return texts;
    }
    std::vector<std::uint32_t> SizeWords() const {
        std::lock_guard lock(mutex_);
        return sizeWords_;
    }
    std::vector<std::uint16_t> SlotsUsed() const {
        std::lock_guard lock(mutex_);
        return slotsUsed_;
    }
    bool BuffersArrivedZeroed() const {
        std::lock_guard lock(mutex_);
        return bufferWasZeroed_ && valueWasZeroed_;
    }

private:
    Trace* trace_;
    mutable std::mutex mutex_;
    int connects_ = 0;
    int connectsAtSlot_ = 0;
    std::vector<std::vector<std::uint8_t>> sent_;
    std::vector<std::uint32_t> sizeWords_;
    std::vector<std::uint16_t> slotsUsed_;
    bool bufferWasZeroed_ = true;
    bool valueWasZeroed_ = true;
};

// ---- DFU engine ----

class FakeDfu final : public DfuProgrammer {
public:
    explicit FakeDfu(Trace* trace = nullptr) : trace_(trace) {}

    std::deque<int> counts;  // CountDfuDevices' results, one per call
    int defaultCount = 0;    // when they run out
    std::function<int()> countHook;  // when set, replaces both
    std::deque<bool> upgradeResults;
    bool defaultUpgrade = true;
    std::function<void()> onLeave;

    int CountDfuDevices(UpdateLog&) override {
        std::function<int()> hook;
        int count;
        {
            std::lock_guard lock(mutex_);
            ++countCalls_;
            hook = countHook;
            if (counts.empty()) {
                count = defaultCount;
            } else {
                count = counts.front();
                counts.pop_front();
            }
        }
        if (hook) count = hook();
        return count;
    }
    bool UpgradeArmFirmware(const std::string& path, UpdateLog&) override {
        bool result;
        {
            std::lock_guard lock(mutex_);
            paths_.push_back(path);
            if (upgradeResults.empty()) {
                result = defaultUpgrade;
            } else {
                result = upgradeResults.front();
                upgradeResults.pop_front();
            }
        }
        if (trace_) trace_->Add("dfu upgrade " + path);
        return result;
    }
    void LeaveDfuMode(UpdateLog&) override {
        std::function<void()> hook;
        {
            std::lock_guard lock(mutex_);
            ++leaves_;
            hook = onLeave;
        }
        if (trace_) trace_->Add("dfu leave");
        if (hook) hook();
    }

    int CountCalls() const {
        std::lock_guard lock(mutex_);
        return countCalls_;
    }
    std::vector<std::string> Paths() const {
        std::lock_guard lock(mutex_);
        return paths_;
    }
    int Leaves() const {
        std::lock_guard lock(mutex_);
        return leaves_;
    }

private:
    Trace* trace_;
    mutable std::mutex mutex_;
    int countCalls_ = 0;
    std::vector<std::string> paths_;
    int leaves_ = 0;
};

// ---- Update service ----

class FakeService final : public UpdateService {
public:
    std::deque<bool> reachable;  // probe results, one per call
    bool defaultReachable = true;
    std::map<std::string, std::string> replies;  // address -> body; other addresses fail
    // address -> the file's bytes; nullopt or no entry: the download fails
    std::map<std::string, std::optional<std::string>> files;

    bool IsServiceReachable(const std::string& address) override {
        std::lock_guard lock(mutex_);
        probes_.push_back(address);
        if (reachable.empty()) return defaultReachable;
        const bool result = reachable.front();
        reachable.pop_front();
        return result;
    }
    GetResult Get(const std::string& address, std::string& reply) override {
        std::lock_guard lock(mutex_);
        reply.clear();
        queries_.push_back(address);
        const auto it = replies.find(address);
        if (it == replies.end()) return GetResult::Failed;
        reply = it->second;
        return GetResult::Ok;
    }
    bool Download(const std::string& address, const std::string& path) override {
        std::lock_guard lock(mutex_);
        downloads_.emplace_back(address, path);
        const auto it = files.find(address);
        if (it == files.end() || !it->second) return false;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << *it->second;
        return static_cast<bool>(out);
    }

    std::vector<std::string> Probes() const {
        std::lock_guard lock(mutex_);
        return probes_;
    }
    std::vector<std::string> Queries() const {
        std::lock_guard lock(mutex_);
        return queries_;
    }
    std::vector<std::pair<std::string, std::string>> Downloads() const {
        std::lock_guard lock(mutex_);
        return downloads_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> probes_;
    std::vector<std::string> queries_;
    std::vector<std::pair<std::string, std::string>> downloads_;
};

// ---- Fixture ----

inline constexpr const char* kServiceUrl = "https://update.test";
inline constexpr const char* kProbeUrl = "http://update.test";
inline constexpr unsigned kRunTimeoutMs = 10000;

// A run's worker, doubles and program folder. The folder is unique per test
// and removed afterwards; the language is English at the start of every test.
class WorkflowTest : public ::testing::Test {
protected:
    WorkflowTest() : clock(&trace), view(&trace), instrument(&trace), dfu(&trace) {}

    void SetUp() override {
        g_language = Language::English;
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("qv_workflow_") + std::to_string(::getpid()) + "_" + info->test_suite_name() +
                           "_" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        dir = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // End the worker before the doubles go. A failed test may leave it in
        // a step; an ended worker leaves any step soon (even step 5's wait).
        if (worker) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!worker->End() && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        worker.reset();
        g_language = Language::English;
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    WorkflowDeps Deps() { return {view, instrument, service, dfu, clock}; }
    WorkflowSettings Settings() const { return {dir.string(), kServiceUrl, kProbeUrl}; }
    std::string Dir() const { return dir.string(); }

    // The service answers both queries (ARM for a Normal or an Auto
    // instrument) and serves both files.
    void ServeVersions(int arm, int fpga, bool automotive = false, std::string armBytes = "DfuSe image",
                       std::string binBytes = "FPGA bitstream") {
        const std::string armQuery = automotive ? "LYRAARMAuto" : "LYRAARM";
        service.replies[std::string(kServiceUrl) + "/v1.0/softwares/GetSoftwareInfo?softwareName=" + armQuery] =
            R"({"version": ")" + std::to_string(arm) + R"(", "downloadUrl": "https://files.test/Lyra/Arm.dfu"})";
        service.replies[std::string(kServiceUrl) + "/v1.0/softwares/GetSoftwareInfo?softwareName=LYRAFPGA"] =
            R"({"version": )" + std::to_string(fpga) + R"(, "downloadUrl": "https://files.test/Lyra/Fpga.bin"})";
        service.files["https://files.test/Lyra/Arm.dfu"] = std::move(armBytes);
        service.files["https://files.test/Lyra/Fpga.bin"] = std::move(binBytes);
    }

    // A file (or, with `folder`, a folder) in the program folder.
    void PutFile(const std::string& name, const std::string& bytes = "x") {
        std::ofstream(dir / portable::PathFromUtf8(name), std::ios::binary) << bytes;
    }
    void PutFolder(const std::string& name) { std::filesystem::create_directories(dir / portable::PathFromUtf8(name)); }

    // The instrument as a small machine: in normal mode it answers at its
    // slot, in DFU mode the DFU count is 1. The user follows the "enter DFU
    // mode" instruction at once, and LeaveDfuMode brings it back to normal.
    enum class Mode { Absent, Normal, Dfu };
    void UseDeviceModel(Mode initial) {
        mode = initial;
        instrument.present = [this] { return mode.load() == Mode::Normal; };
        dfu.countHook = [this] { return mode.load() == Mode::Dfu ? 1 : 0; };
        dfu.onLeave = [this] { mode = Mode::Normal; };
        view.AddTextHook([this](const std::string& text) {
            if (text.rfind("**Connect the device", 0) == 0) mode = Mode::Dfu;
        });
    }

    // Creates the worker, presses Start and waits until it waits for Start
    // again (finished or halted).
    void RunOnce() {
        if (!worker) worker = std::make_unique<UpdateWorker>(Deps(), Settings());
        worker->Start();
        ASSERT_TRUE(worker->WaitUntilPaused(kRunTimeoutMs)) << "the run did not come to an end";
    }
    const UpdateWorkflow& Workflow() const { return worker->workflow(); }

    // Declared first: the doubles record into it.
    Trace trace;
    FakeClock clock;
    FakeView view;
    FakeInstrument instrument;
    FakeService service;
    FakeDfu dfu;
    std::atomic<Mode> mode{Mode::Normal};
    std::filesystem::path dir;
    std::unique_ptr<UpdateWorker> worker;  // last: destroyed first
};

}  // namespace qv::updater::test
