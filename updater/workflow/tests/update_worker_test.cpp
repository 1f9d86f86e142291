// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The UpdateWorker's life: asleep until the first Start, back to sleep after a
// finish or a halt, and End: joined when waiting, never another step when a
// step is in progress.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "expected_log_texts.h"
#include "workflow_fakes.h"

namespace qv::updater::test {
namespace {

using ::testing::ElementsAre;
using namespace std::chrono_literals;

// Calls End until it joins (the worker leaves a step it was in), at most 10 s.
bool EndEventually(UpdateWorker& worker) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!worker.End()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

class Worker : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        instrument.armText = "2019060101";
        instrument.fpgaVersion = 7;
        ServeVersions(2019060101, 7);
    }
};

TEST_F(Worker, RunsNoStepBeforeTheFirstStart) {
    worker = std::make_unique<UpdateWorker>(Deps(), Settings());
    EXPECT_TRUE(worker->WaitUntilPaused(kRunTimeoutMs));  // it waits for Start
    std::this_thread::sleep_for(50ms);

    EXPECT_TRUE(view.Lines().empty());
    EXPECT_TRUE(view.Controls().empty());
    EXPECT_TRUE(clock.Pauses().empty());
    EXPECT_EQ(instrument.Connects(), 0);
    EXPECT_TRUE(service.Probes().empty());
    EXPECT_EQ(worker->workflow().step(), UpdateStep::CheckService);
    EXPECT_TRUE(worker->End());
}

TEST_F(Worker, EndWhileWaitingJoinsAndLaterStartsRunNothing) {
    RunOnce();
    const std::size_t lines = view.Lines().size();
    EXPECT_TRUE(worker->End());

    worker->Start();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(view.Lines().size(), lines);
    EXPECT_FALSE(worker->WaitUntilPaused(10));
    EXPECT_TRUE(worker->End());  // again: already joined
}

TEST_F(Worker, EndDuringAStepReturnsFalseAndNoFurtherStepRuns) {
    UseDeviceModel(Mode::Dfu);
    std::promise<void> asked;
    std::promise<DeviceTypeAnswer> answer;
    std::shared_future<DeviceTypeAnswer> answered = answer.get_future().share();
    view.SetDeviceTypeHook([&asked, answered] {
        asked.set_value();
        return answered.get();
    });
    worker = std::make_unique<UpdateWorker>(Deps(), Settings());
    worker->Start();
    ASSERT_EQ(asked.get_future().wait_for(10s), std::future_status::ready);

    EXPECT_FALSE(worker->End());  // step 1 is in progress: the caller would _Exit now
    answer.set_value(DeviceTypeAnswer::DeviceA);  // the step completes...
    ASSERT_TRUE(EndEventually(*worker));           // ...and the worker leaves without another

    EXPECT_THAT(view.Texts(), ElementsAre(en::kServerConnected, en::kFindDfu));
    EXPECT_TRUE(service.Queries().empty());
    EXPECT_THAT(clock.Pauses(), ElementsAre(2000, 300, 1600, 1600));  // no pause after the ended step
    EXPECT_TRUE(view.Controls().empty());
    EXPECT_EQ(worker->workflow().step(), UpdateStep::FetchUpdates);
}

// Step 5 waits for DFU mode for as long as it takes; an ended worker gives up.
TEST_F(Worker, EndDuringTheWaitForDfuModeGivesTheStepUp) {
    view.SetOptions({.forceArm = true});
    worker = std::make_unique<UpdateWorker>(Deps(), Settings());
    worker->Start();
    ASSERT_TRUE(view.WaitForText(en::kInstruction, 3, 10s));

    EXPECT_FALSE(worker->End());
    ASSERT_TRUE(EndEventually(*worker));

    const std::vector<std::string> texts = view.Texts();
    EXPECT_EQ(texts.back(), en::kFindNormal);  // the last search of the wait
    EXPECT_EQ(std::count(texts.begin(), texts.end(), en::kReady), 0);
    EXPECT_TRUE(dfu.Paths().empty());
    EXPECT_TRUE(view.Controls().empty());
    EXPECT_EQ(worker->workflow().step(), UpdateStep::UpgradeArm);
}

TEST_F(Worker, WaitUntilPausedWaitsForThePauseAfterTheLatestStart) {
    RunOnce();
    // Slow the second run down in real time: an old pause must not count.
    view.AddTextHook([](const std::string& text) {
        if (text == en::kServerConnected) std::this_thread::sleep_for(20ms);
    });
    worker->Start();
    ASSERT_TRUE(worker->WaitUntilPaused(kRunTimeoutMs));
    const std::vector<std::string> texts = view.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), en::kCompleted), 2);
    EXPECT_THAT(view.Controls(), ElementsAre("EnableStart(true)", "EnableOptions(true)", "Paused(Finished)",
                                             "EnableStart(true)", "EnableOptions(true)", "Paused(Finished)"));
}

TEST_F(Worker, WaitUntilPausedTimesOutWhileAStepRuns) {
    UseDeviceModel(Mode::Dfu);
    std::promise<DeviceTypeAnswer> answer;
    std::shared_future<DeviceTypeAnswer> answered = answer.get_future().share();
    view.SetDeviceTypeHook([answered] { return answered.get(); });
    worker = std::make_unique<UpdateWorker>(Deps(), Settings());
    worker->Start();

    EXPECT_FALSE(worker->WaitUntilPaused(50));
    answer.set_value(DeviceTypeAnswer::DeviceA);
    ASSERT_TRUE(worker->WaitUntilPaused(kRunTimeoutMs));
    EXPECT_EQ(view.Texts().back(), en::kCompleted);
}

TEST_F(Worker, TheWorkerSleepsAgainAfterEachRun) {
    RunOnce();
    RunOnce();
    RunOnce();
    const std::vector<std::string> texts = view.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), en::kServerConnected), 3);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), en::kCompleted), 3);
    EXPECT_EQ(service.Probes().size(), 3u);
}

}  // namespace
}  // namespace qv::updater::test
