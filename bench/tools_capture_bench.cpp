// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Frames per second of the shell tool (qvctl capture) and of the Python
// package, each run as its own process against one qvsim child over TCP and
// over the virtual USB bus, next to the C example's plain dsoQVGetSourceData
// loop in the same run. The tools are meant to add at most 10 % to the C
// example's time per frame.
//
// The time column is the whole process (start-up and connect included)
// divided by the frames; x_c is that time over the C example's on the same
// link. loop_ms_per_frame is the reading loop alone as the program timed it
// (the C example and Python print it; qvctl does not). cpu_ms_per_frame is
// the program's own CPU time, which a busy machine disturbs less than the
// wall time: on the USB link the program competes with qvsim for the cores.
//
// QV_BENCH_FRAMES sets the frames per run (1000 by default; TCP requests are
// paced at 16 ms, so a TCP run takes about 20 s).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "qv/testing/qvsim_child.h"

namespace {

using qv::test::ChildProcess;
using qv::test::ChildResult;
using qv::test::QvsimChild;
using namespace std::chrono_literals;

enum class Link { kTcp, kUsb };
enum class Tool { kC, kQvctl, kPythonBatch, kPythonLoop };

// One capture(frames=N) call ("batch"), or N calls of capture() as a live
// display would make them ("loop"): each call also reads the settings back.
constexpr const char* kPythonScript = R"(
import sys, time
import qv
link, frames, style = sys.argv[1], int(sys.argv[2]), sys.argv[3]
scope = qv.Instrument.tcp(sys.argv[4], int(sys.argv[5])) if link == "tcp" else qv.Instrument.usb(0)
with scope:
    start = time.perf_counter()
    if style == "batch":
        scope.capture(frames=frames)
    else:
        for _ in range(frames):
            scope.capture()
    print(f"frames {frames} in {time.perf_counter() - start:.6f} s")
)";

int Frames() {
    const char* text = std::getenv("QV_BENCH_FRAMES");
    const long n = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
    return n > 0 ? static_cast<int>(n) : 1000;
}

// The simulator for the whole run: both links at once, in a folder of its own.
class Simulator {
public:
    Simulator() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-tools-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            error_ = "cannot make a temporary folder";
            return;
        }
        dir_ = pattern;
        socket_ = dir_ + "/usb.sock";
        child_ = std::make_unique<QvsimChild>(std::vector<std::string>{"--usb-bus", socket_, "--tcp", "0"});
        if (!child_->WaitForOut("qvsim: ready\n", 10s)) {
            error_ = "qvsim did not start: " + child_->err();
            return;
        }
        if (child_->TcpPort() == 0) {
            error_ = "qvsim did not say its TCP port";
            return;
        }
        port_ = std::to_string(child_->TcpPort());
    }
    ~Simulator() {
        if (child_) {
            child_->Signal(SIGTERM);
            child_->Finish(5s);
        }
        if (!dir_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
        }
    }

    const std::string& error() const { return error_; }
    const std::string& socket() const { return socket_; }
    const std::string& port() const { return port_; }
    // Empties its output pipes so that a chatty simulator never blocks on them.
    void Drain() { child_->WaitForOut("\x01", 1ms); }

private:
    std::unique_ptr<QvsimChild> child_;
    std::string dir_, socket_, port_, error_;
};

Simulator& Sim() {
    static Simulator sim;
    return sim;
}

struct Run {
    std::string program;
    std::vector<std::string> arguments;
    qv::test::Environment environment;
};

Run MakeRun(Tool tool, Link link, int frames) {
    const Simulator& sim = Sim();
    const bool tcp = link == Link::kTcp;
    qv::test::Environment environment;
    if (!tcp) environment.push_back("QV_USB_SIM=" + sim.socket());
    const std::string n = std::to_string(frames);
    switch (tool) {
        case Tool::kC: {
            std::vector<std::string> a = {"--frames", n};
            if (tcp) a.insert(a.end(), {"127.0.0.1", sim.port()});
            return {SCOPE_READOUT_PATH, a, environment};
        }
        case Tool::kQvctl: {
            std::vector<std::string> a = {"capture", "--count", n, "-o", "/dev/null"};
            if (tcp) {
                a.insert(a.end(), {"--tcp", "127.0.0.1:" + sim.port()});
            } else {
                a.insert(a.end(), {"--slot", "0"});
            }
            return {QVCTL_PATH, a, environment};
        }
        case Tool::kPythonBatch:
        case Tool::kPythonLoop: {
            environment.push_back(std::string("PYTHONPATH=") + QV_PACKAGE_DIR);
            environment.push_back(std::string("QV_LIBRARY_PATH=") + QV_LIBRARY_DIRS);
            environment.push_back("PYTHONDONTWRITEBYTECODE=1");
            std::vector<std::string> a = {"-c", kPythonScript, tcp ? "tcp" : "usb", n,
                                          tool == Tool::kPythonBatch ? "batch" : "loop"};
            if (tcp) a.insert(a.end(), {"127.0.0.1", sim.port()});
            return {PYTHON_PATH, a, environment};
        }
    }
    return {};
}

// "frames N in S s" as the C example and the Python script print it.
std::optional<double> LoopSeconds(const std::string& out) {
    std::smatch m;
    if (!std::regex_search(out, m, std::regex(R"(frames\s+\d+ in ([0-9.]+) s)"))) return std::nullopt;
    return std::stod(m[1].str());
}

// User and system time of the children reaped so far (qvsim is reaped last).
double ChildrenCpuSeconds() {
    rusage u{};
    ::getrusage(RUSAGE_CHILDREN, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Seconds per frame of the C example, by link, for the ratios.
std::map<Link, double> cWall, cLoop;

void BM_Capture(benchmark::State& state, Link link, Tool tool) {
    Simulator& sim = Sim();
    if (!sim.error().empty()) {
        state.SkipWithError(sim.error().c_str());
        return;
    }
    if ((tool == Tool::kPythonBatch || tool == Tool::kPythonLoop) && std::string(PYTHON_PATH).empty()) {
        state.SkipWithError("no python3 with numpy was found when configuring");
        return;
    }
    const int frames = Frames();
    const Run run = MakeRun(tool, link, frames);
    for (auto _ : state) {
        sim.Drain();
        const double cpu0 = ChildrenCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        ChildProcess child(run.program, run.arguments, run.environment);
        const ChildResult result = child.Finish(std::chrono::milliseconds(60'000 + 200 * static_cast<long>(frames)));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (result.timedOut || result.exitStatus != 0) {
            const std::string why = "exit " + std::to_string(result.exitStatus) + ": " + result.err;
            state.SkipWithError(why.c_str());
            break;
        }
        const double perFrame = seconds / frames;
        state.SetIterationTime(perFrame);
        state.counters["frames_per_s"] = frames / seconds;
        state.counters["cpu_ms_per_frame"] = (ChildrenCpuSeconds() - cpu0) * 1e3 / frames;
        if (tool == Tool::kC) cWall[link] = perFrame;
        if (tool != Tool::kC && cWall.count(link) != 0) state.counters["x_c"] = perFrame / cWall[link];
        if (const auto loop = LoopSeconds(result.out)) {
            const double loopPerFrame = *loop / frames;
            state.counters["loop_ms_per_frame"] = loopPerFrame * 1e3;
            if (tool == Tool::kC) cLoop[link] = loopPerFrame;
            if (tool != Tool::kC && cLoop.count(link) != 0) state.counters["loop_x_c"] = loopPerFrame / cLoop[link];
        }
    }
}

// The C example first on each link: the tools' ratios refer to it.
#define QV_CAPTURE_BENCH(name, link, tool) \
    BENCHMARK_CAPTURE(BM_Capture, name, link, tool)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond)
QV_CAPTURE_BENCH(tcp_c_example, Link::kTcp, Tool::kC);
QV_CAPTURE_BENCH(tcp_qvctl, Link::kTcp, Tool::kQvctl);
QV_CAPTURE_BENCH(tcp_python_batch, Link::kTcp, Tool::kPythonBatch);
QV_CAPTURE_BENCH(tcp_python_loop, Link::kTcp, Tool::kPythonLoop);
QV_CAPTURE_BENCH(usb_c_example, Link::kUsb, Tool::kC);
QV_CAPTURE_BENCH(usb_qvctl, Link::kUsb, Tool::kQvctl);
QV_CAPTURE_BENCH(usb_python_batch, Link::kUsb, Tool::kPythonBatch);
QV_CAPTURE_BENCH(usb_python_loop, Link::kUsb, Tool::kPythonLoop);

}  // namespace

BENCHMARK_MAIN();
