// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "command_line_view.h"

#include <cerrno>
#include <chrono>
#include <string>

#include "qv/updater/language.h"
#include "qv/updater/update_log.h"

namespace qv::updater {

namespace {

// Stands in for the window when the updater runs without one: the workflow's log lines go to a
// stream, its pauses become run events, and its options are copied once from the command line. The
// device-type question is settled by the first source available: the option, then a terminal, then
// a report that it cannot be asked. In that last case the calling thread is parked until another
// thread calls ReleaseQuestion or the hold time runs out.
constexpr Bilingual kDeviceTypePrompt = {
    "Device type? A (7K10,7K20,7J10,7J20) or B (7K50) [A]: ",
    "设备类型？A (7K10,7K20,7J10,7J20) 或 B (7K50) [A]: ",
};

constexpr const char* kUnknownTypeMessage =
    "LyraAutoUpdate: an instrument waits in DFU mode and its type is unknown; pass --device-type A|B\n";

// One line from `fd` without its line feed; nullopt at the end of input
// before any character (or on a read error).
std::optional<std::string> ReadLine(int fd) {
    std::string line;
    for (;;) {
        // One byte at a time, so nothing after the line feed is taken from the descriptor and lost
        // to the next call.
        char c = 0;
        const ssize_t got = ::read(fd, &c, 1);
        if (got < 0 && errno == EINTR) continue;
        // A last line that ends without a line feed still counts as an answer.
        if (got <= 0) return line.empty() ? std::nullopt : std::optional<std::string>(line);
        if (c == '\n') return line;
        line += c;
    }
}

std::string Trimmed(const std::string& text) {
    const char* space = " \t\r";
    const std::size_t begin = text.find_first_not_of(space);
    if (begin == std::string::npos) return {};
    // "  b\r" has its first and last kept character at index 2, so the length is 2 - 2 + 1 = 1:
    // "b".
    return text.substr(begin, text.find_last_not_of(space) - begin + 1);
}

std::optional<DeviceTypeAnswer> DeviceTypeOf(const std::string& answer) {
    if (answer.empty() || answer == "A" || answer == "a") return DeviceTypeAnswer::DeviceA;
    if (answer == "B" || answer == "b") return DeviceTypeAnswer::DeviceB;
    return std::nullopt;
}

}  // namespace

CommandLineView::CommandLineView(const UpdaterOptions& options, CommandLineIo io,
                                 std::function<void(RunEvent)> notify)
    : deviceType_(options.deviceType), io_(io), notify_(std::move(notify)) {
    boxes_.batchMode = options.batchMode;
    boxes_.localFiles = options.localFiles;
    boxes_.forceArm = options.forceArm;
    boxes_.forceFpga = options.forceFpga;
}

// One write for the whole entry, each of its lines stamped: no blank or
// unstamped lines, and no carriage return that would overwrite the time.
void CommandLineView::AppendLogLine(const std::string& line) {
    // Before the write, so that the log line does not land on the same row as the bar.
    if (io_.progress != nullptr) io_.progress->Erase();
    std::string text;
    for (const std::string& shown : DisplayLines(line)) text.append(shown).push_back('\n');
    std::fwrite(text.data(), 1, text.size(), io_.out);
    std::fflush(io_.out);
}

OptionBoxes CommandLineView::Options() { return boxes_; }

DeviceTypeAnswer CommandLineView::AskDeviceType() {
    if (deviceType_) return *deviceType_;
    if (::isatty(io_.input)) return AskOnTerminal();
    if (!unknownTypeReported_) {
        unknownTypeReported_ = true;
        std::fputs(kUnknownTypeMessage, io_.err);
        std::fflush(io_.err);
        notify_(RunEvent::DeviceTypeUnknown);
    }
    std::unique_lock lock(releaseMutex_);
    // The predicate is tested under the lock before waiting, so a release that came first is not
    // missed, and a spurious wake-up does not end the hold.
    releaseChanged_.wait_for(lock, std::chrono::milliseconds(kQuestionHoldMs), [this] { return released_; });
    return DeviceTypeAnswer::NotAnswered;
}

void CommandLineView::ReleaseQuestion() {
    std::lock_guard lock(releaseMutex_);
    released_ = true;
    releaseChanged_.notify_all();
}

DeviceTypeAnswer CommandLineView::AskOnTerminal() {
    // An unrecognised answer asks again; only a valid answer or the end of input leaves the loop.
    for (;;) {
        std::fputs(kDeviceTypePrompt.Now(), io_.err);
        std::fflush(io_.err);
        const std::optional<std::string> line = ReadLine(io_.input);
        if (!line) return DeviceTypeAnswer::NotAnswered;
        if (const std::optional<DeviceTypeAnswer> answer = DeviceTypeOf(Trimmed(*line))) return *answer;
    }
}

void CommandLineView::WorkflowPaused(PauseReason reason) {
    // Any reason other than Finished is reported as a halt.
    notify_(reason == PauseReason::Finished ? RunEvent::Finished : RunEvent::Halted);
}

}  // namespace qv::updater
