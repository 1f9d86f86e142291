// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "cli/command_line_view.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "qv/updater/language.h"

namespace qv::updater {
namespace {

// Everything a FILE* received, read back after the fact.
class CapturedStream {
public:
    // The temporary file has no name to clean up and disappears when it is closed.
    CapturedStream() : file_(std::tmpfile()) {}
    ~CapturedStream() { std::fclose(file_); }
    std::FILE* file() { return file_; }
    // Buffered output is flushed and the position reset before reading, as C requires between
    // writing and reading the same stream. Each call returns everything from the start, and
    // reading up to the end leaves the stream ready for further writes there.
    std::string Text() {
        std::fflush(file_);
        std::rewind(file_);
        std::string text;
        for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) text += static_cast<char>(c);
        return text;
    }

private:
    std::FILE* file_;
};

// A pseudo-terminal: the view reads the slave as a user's terminal, the test
// types on the master.
class Terminal {
public:
    // The slave can be opened only after it is granted and unlocked. If a step fails, slave_ stays
    // -1 and ok() is false. O_NOCTTY keeps the pair from becoming the controlling terminal of the
    // test program.
    Terminal() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
        slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    }
    ~Terminal() {
        if (slave_ >= 0) ::close(slave_);
        if (master_ >= 0) ::close(master_);
    }
    bool ok() const { return slave_ >= 0; }
    int slave() const { return slave_; }
    // A failed ASSERT returns from this function alone; the calling test carries on.
    void Type(const std::string& keys) { ASSERT_EQ(::write(master_, keys.data(), keys.size()), ssize_t(keys.size())); }

private:
    int master_ = -1;
    int slave_ = -1;
};

class CommandLineViewTest : public ::testing::Test {
protected:
    // The language is shared by the whole process, so a test that switches it would otherwise
    // change the prompts the later tests expect.
    void TearDown() override { g_language.store(Language::English); }

    // Sets no progress object; the test of the progress bar builds its view by hand to pass one.
    // The callback keeps a pointer to the fixture and appends to events_.
    CommandLineView MakeView(const UpdaterOptions& options, int input) {
        return CommandLineView(options, CommandLineIo{input, out_.file(), err_.file()},
                               [this](RunEvent event) { events_.push_back(event); });
    }

    CapturedStream out_;
    CapturedStream err_;
    std::vector<RunEvent> events_;
};

TEST(ProgressBarText, ShowsTheShareDoneAndTheSizes) {
    struct Case {
        std::uint64_t done, total;
        const char* text;
    };
    constexpr std::uint64_t kMiB = 1024 * 1024;
    // Cells are rounded down: 1 of 4 MiB is 25%, which is 2.5 of ten cells, and two are drawn.
    for (const Case& c : {Case{0, 4 * kMiB, "download [          ]   0%  0.0/4.0 MiB"},
                          Case{kMiB, 4 * kMiB, "download [##        ]  25%  1.0/4.0 MiB"},
                          Case{4 * kMiB, 4 * kMiB, "download [##########] 100%  4.0/4.0 MiB"},
                          // More than announced never draws past the end.
                          Case{5 * kMiB, 4 * kMiB, "download [##########] 100%  4.0/4.0 MiB"},
                          // No total announced: the bytes so far only.
                          Case{3 * kMiB / 2, 0, "download  1.5 MiB"}}) {
        EXPECT_EQ(ProgressBarText("download", c.done, c.total, 10), c.text) << c.done << "/" << c.total;
    }
}

TEST(PercentBarText, PhasesMeasuredInPercent) {
    EXPECT_EQ(PercentBarText("erase", 0, 10), "erase [          ]   0%");
    // 45% of ten cells is 4.5, drawn as four.
    EXPECT_EQ(PercentBarText("download", 45, 10), "download [####      ]  45%");
    // A percentage above 100 is held at 100, in the bar and in the number.
    EXPECT_EQ(PercentBarText("download", 250, 10), "download [##########] 100%");
}

TEST(TerminalProgress, DrawsNothingWhenTheStreamIsNotATerminal) {
    CapturedStream err;
    // The capture file is no terminal and drawing is not forced, so not even an erase sequence may
    // appear; a redirected error stream stays free of control characters.
    TerminalProgress progress(err.file());
    progress.Show("download", 1, 2);
    progress.Erase();
    EXPECT_EQ(err.Text(), "");
}

TEST_F(CommandLineViewTest, ProgressBarIsDrawnInPlaceAndErasedBeforeTheNextLogLine) {
    // Forced, because the capture file would otherwise silence the bar. It is declared before the
    // view, which holds a pointer to it, and so is destroyed after it.
    TerminalProgress progress(err_.file(), /*force=*/true);
    CommandLineView view(UpdaterOptions{}, CommandLineIo{STDIN_FILENO, out_.file(), err_.file(), &progress},
                         [](RunEvent) {});
    progress.Show("download", 0, 100);
    progress.Show("download", 0, 100);  // unchanged: not drawn again
    progress.Show("download", 100, 100);
    view.AppendLogLine("12:00:03  Download Fpga to finish.....");
    view.AppendLogLine("12:00:04  Find the device....");  // nothing left to erase

    // Return to the start of the line, then clear to its end. Three are expected: one before each
    // of the two bars drawn and one before the first log line. The repeated Show and the second
    // log line add none.
    const std::string erase = "\r\033[K";
    EXPECT_EQ(err_.Text(), erase + ProgressBarText("download", 0, 100, TerminalProgress::kBarWidth) + erase +
                               ProgressBarText("download", 100, 100, TerminalProgress::kBarWidth) + erase);
    EXPECT_EQ(out_.Text(), "12:00:03  Download Fpga to finish.....\n12:00:04  Find the device....\n");
}

// Each line of an entry carries the entry's time; blank lines are dropped
// and a carriage return never reaches the terminal to overwrite the time.
TEST_F(CommandLineViewTest, EachLineOfAnEntryGoesOutWithTheEntrysTime) {
    CommandLineView view = MakeView({}, STDIN_FILENO);
    view.AppendLogLine("12:00:01  Find the device....");
    view.AppendLogLine("12:00:02  \t>> first\nsecond");
    view.AppendLogLine("12:00:03  \nUpgrade successful !\n");
    view.AppendLogLine("12:00:04  \rTarget 00: Upgrading - Download Phase (100%)...");
    // The third entry begins with a line end, so its empty first line is dropped and its time goes
    // to the text after it. The tab in the second entry is kept.
    EXPECT_EQ(out_.Text(),
              "12:00:01  Find the device....\n12:00:02  \t>> first\n12:00:02  second\n"
              "12:00:03  Upgrade successful !\n12:00:04  Target 00: Upgrading - Download Phase (100%)...\n");
    EXPECT_EQ(out_.Text().find('\r'), std::string::npos);
    EXPECT_EQ(err_.Text(), "");
}

TEST_F(CommandLineViewTest, OptionBoxesAreTheFlags) {
    UpdaterOptions options;
    options.batchMode = true;
    options.forceFpga = true;
    OptionBoxes boxes = MakeView(options, STDIN_FILENO).Options();
    EXPECT_TRUE(boxes.batchMode && boxes.forceFpga);
    EXPECT_FALSE(boxes.localFiles || boxes.forceArm);
    // The second round sets the other two flags, so each box is seen once on and once off.
    options = {};
    options.localFiles = true;
    options.forceArm = true;
    boxes = MakeView(options, STDIN_FILENO).Options();
    EXPECT_TRUE(boxes.localFiles && boxes.forceArm);
    EXPECT_FALSE(boxes.batchMode || boxes.forceFpga);
}

TEST_F(CommandLineViewTest, PausesBecomeRunEvents) {
    CommandLineView view = MakeView({}, STDIN_FILENO);
    view.WorkflowPaused(PauseReason::Finished);
    view.WorkflowPaused(PauseReason::Halted);
    EXPECT_EQ(events_, (std::vector<RunEvent>{RunEvent::Finished, RunEvent::Halted}));
}

TEST_F(CommandLineViewTest, TheDeviceTypeOptionAnswersWithoutAsking) {
    // A real terminal is supplied so that the view could ask; the silence then comes from the
    // option and not from a lack of input.
    Terminal terminal;
    ASSERT_TRUE(terminal.ok());
    UpdaterOptions options;
    options.deviceType = DeviceTypeAnswer::DeviceB;
    CommandLineView view = MakeView(options, terminal.slave());
    EXPECT_EQ(view.AskDeviceType(), DeviceTypeAnswer::DeviceB);
    // Asked again because the option must answer each round and is not used up by the first.
    EXPECT_EQ(view.AskDeviceType(), DeviceTypeAnswer::DeviceB);
    EXPECT_EQ(err_.Text(), "") << "nothing is asked";
}

// With no terminal the question cannot be asked: the run is told once, and
// every later round gets no answer without a second message.
TEST_F(CommandLineViewTest, WithoutATerminalTheRunIsToldOnce) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    CommandLineView view = MakeView({}, fds[0]);
    // Released beforehand, as the question would otherwise block this thread. One release has to
    // last for both calls below.
    view.ReleaseQuestion();
    EXPECT_EQ(view.AskDeviceType(), DeviceTypeAnswer::NotAnswered);
    EXPECT_EQ(view.AskDeviceType(), DeviceTypeAnswer::NotAnswered);
    EXPECT_EQ(events_, std::vector<RunEvent>{RunEvent::DeviceTypeUnknown});
    EXPECT_EQ(err_.Text(),
              "LyraAutoUpdate: an instrument waits in DFU mode and its type is unknown; pass --device-type A|B\n");
    // With a timeout of 0, poll returns at once, and 0 means nothing to report. The write end is
    // still open here, since closing it would signal a hang-up and change the result.
    pollfd unread{fds[0], POLLIN, 0};
    EXPECT_EQ(::poll(&unread, 1, 0), 0) << "the pipe was never read";
    ::close(fds[0]);
    ::close(fds[1]);
}

// The worker stays in the question until the run, having ended it, lets go:
// it cannot go round and ask again in between.
TEST_F(CommandLineViewTest, WithoutATerminalTheWorkerIsHeldUntilReleased) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    CommandLineView view = MakeView({}, fds[0]);
    // Atomic because the worker writes it while the test thread reads it.
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        EXPECT_EQ(view.AskDeviceType(), DeviceTypeAnswer::NotAnswered);
        returned = true;
    });
    // Leaves the worker time to reach the question and, if it were not held there, to return. A
    // worker that starts late does not fail the test.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(returned.load());
    // Has to come before join, which would otherwise wait for ever.
    view.ReleaseQuestion();
    worker.join();
    EXPECT_TRUE(returned.load());
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST_F(CommandLineViewTest, OnATerminalTheAnswerIsTyped) {
    // Either case is accepted, blanks around the letter are ignored, and an empty line takes the
    // default, A.
    const std::vector<std::pair<std::string, DeviceTypeAnswer>> cases = {
        {"b\n", DeviceTypeAnswer::DeviceB}, {"B\n", DeviceTypeAnswer::DeviceB}, {"a\n", DeviceTypeAnswer::DeviceA},
        {" A \n", DeviceTypeAnswer::DeviceA}, {"\n", DeviceTypeAnswer::DeviceA},
    };
    for (const auto& [keys, answer] : cases) {
        SCOPED_TRACE(keys);
        // A new terminal for each case, so no keys are left over from the one before.
        Terminal terminal;
        ASSERT_TRUE(terminal.ok());
        terminal.Type(keys);
        EXPECT_EQ(MakeView({}, terminal.slave()).AskDeviceType(), answer);
    }
    EXPECT_TRUE(events_.empty());
}

TEST_F(CommandLineViewTest, AWrongAnswerAsksAgain) {
    Terminal terminal;
    ASSERT_TRUE(terminal.ok());
    // Both lines are waiting before the first prompt, so reading the first must not discard the
    // second. 7K50 is a model of type B but not an accepted answer, hence two prompts.
    terminal.Type("7K50\nb\n");
    EXPECT_EQ(MakeView({}, terminal.slave()).AskDeviceType(), DeviceTypeAnswer::DeviceB);
    const std::string prompt = "Device type? A (7K10,7K20,7J10,7J20) or B (7K50) [A]: ";
    EXPECT_EQ(err_.Text(), prompt + prompt);
}

TEST_F(CommandLineViewTest, EndOfInputOnTheTerminalIsNoAnswer) {
    Terminal terminal;
    ASSERT_TRUE(terminal.ok());
    // In the terminal's line mode this byte is not delivered as text; it makes the read return
    // zero bytes, which means end of input.
    terminal.Type("\x04");  // Ctrl+D at the start of a line
    EXPECT_EQ(MakeView({}, terminal.slave()).AskDeviceType(), DeviceTypeAnswer::NotAnswered);
    EXPECT_TRUE(events_.empty()) << "a user who closed the question is asked again next round";
}

TEST_F(CommandLineViewTest, ThePromptFollowsTheLanguage) {
    Terminal terminal;
    ASSERT_TRUE(terminal.ok());
    g_language.store(Language::Chinese);
    // The empty line takes the default and ends the question, so the prompt appears exactly once.
    terminal.Type("\n");
    MakeView({}, terminal.slave()).AskDeviceType();
    EXPECT_EQ(err_.Text(), "设备类型？A (7K10,7K20,7J10,7J20) 或 B (7K50) [A]: ");
}

}  // namespace
}  // namespace qv::updater
