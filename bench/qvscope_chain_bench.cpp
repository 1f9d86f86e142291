// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The whole chain of qvscope against one qvsim child, over TCP and over the
// virtual USB bus: the frames per second the window shows (worker thread
// reading and processing, UI thread taking and painting) next to the C
// example's plain read loop (scope_readout --frames N) in the same run.
//
// shown_fps          frames the window took and painted per second
// read_fps           frames the worker read per second (the rest were dropped)
// link_fps           the C example's frames per second on the same link
// shown_over_link    the ratio (goal: at least 0.95)
// ui_ms_per_frame    CPU time of the UI thread per shown frame
// reader_ms_per_frame, processor_ms_per_frame, qvsim_ms_per_frame
//                    the same for the worker's two threads (per frame read)
//                    and for the whole qvsim process
// link_qvsim_ms_per_frame  qvsim's CPU time per frame while the C example reads
// rss_growth_kib     resident memory at the end minus after the first 2 s
//
// The C example and the window take turns: QV_BENCH_ROUNDS rounds (3 by
// default) of QV_BENCH_FRAMES frames of the C example (300 by default) and
// then the window for its share of QV_BENCH_SECONDS (20 by default, all
// rounds together; 600 with one round for the ten-minute memory figure).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <time.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "acquisition_worker.h"
#include "main_window.h"
#include "qv/testing/qvsim_child.h"
#include "qvscope_bench_simulator.h"

namespace {

using qv::test::ChildProcess;
using namespace std::chrono_literals;

enum class Link { kTcp, kUsb };

int FromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    const long n = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
    return n > 0 ? static_cast<int>(n) : fallback;
}

using qv::bench::Sim;
using qv::bench::Simulator;

QApplication& Application() {
    static int argc = 1;
    static char name[] = "qvscope_chain_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        ::setenv("QV_USB_SIM", Sim().socket.c_str(), 1);
        return new QApplication(argc, argv);
    }();
    return *application;
}

struct LinkRun {
    double frames = 0, seconds = 0;
};

// The C example's read loop on `link`; nothing when it did not finish.
std::optional<LinkRun> RunLinkExample(Link link, int frames) {
    Simulator& sim = Sim();
    std::vector<std::string> arguments = {"--frames", std::to_string(frames)};
    qv::test::Environment environment;
    if (link == Link::kTcp) {
        arguments.insert(arguments.end(), {"127.0.0.1", std::to_string(sim.port)});
    } else {
        environment.push_back("QV_USB_SIM=" + sim.socket);
    }
    ChildProcess child(SCOPE_READOUT_PATH, arguments, environment);
    const std::string out = child.Finish(600s).out;
    sim.child->WaitForOut("\x01", 1ms);
    std::smatch m;
    if (!std::regex_search(out, m, std::regex(R"(frames\s+(\d+) in ([0-9.]+) s)"))) return std::nullopt;
    return LinkRun{std::stod(m[1].str()), std::stod(m[2].str())};
}

double ThreadCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// User and system time of /proc/<path>/stat, in seconds.
double StatCpuSeconds(const std::filesystem::path& stat) {
    std::ifstream in(stat);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t afterName = text.rfind(')');
    if (afterName == std::string::npos) return 0.0;
    std::istringstream fields(text.substr(afterName + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) user = std::stoull(field);
        if (i == 15) system = std::stoull(field);
    }
    return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// CPU seconds of this process's thread named `name` (0 when there is none).
double NamedThreadCpuSeconds(const std::string& name) {
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string taskName;
        std::getline(comm, taskName);
        if (taskName == name) return StatCpuSeconds(task.path() / "stat");
    }
    return 0.0;
}

struct ChainCpu {
    double reader = 0, processor = 0, qvsim = 0;

    static ChainCpu Now() {
        return {NamedThreadCpuSeconds(qvscope::AcquisitionWorker::kReaderThreadName),
                NamedThreadCpuSeconds(qvscope::AcquisitionWorker::kProcessorThreadName),
                StatCpuSeconds("/proc/" + std::to_string(Sim().child->pid()) + "/stat")};
    }
    ChainCpu operator-(const ChainCpu& o) const {
        return {reader - o.reader, processor - o.processor, qvsim - o.qvsim};
    }
    ChainCpu& operator+=(const ChainCpu& o) {
        reader += o.reader;
        processor += o.processor;
        qvsim += o.qvsim;
        return *this;
    }
};

double ResidentKib() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024.0);
}

// The window's event loop as the program runs it.
void RunEventLoopFor(std::chrono::milliseconds span) {
    QEventLoop loop;
    QTimer::singleShot(span, &loop, &QEventLoop::quit);
    loop.exec();
}

qvscope::InstrumentTarget TargetOf(Link link) {
    if (link == Link::kTcp) {
        return {qv::client::ResolveTcpTarget("127.0.0.1:" + std::to_string(Sim().port)), 0};
    }
    return {std::nullopt, 0};
}

// What one stretch of the window's run adds up.
struct WindowTotals {
    double seconds = 0, shown = 0, read = 0, uiCpu = 0;
    ChainCpu chain;

    void Measure(qvscope::MainWindow& window, std::chrono::milliseconds span) {
        const std::uint64_t shownBefore = window.framesShown();
        const std::uint64_t readBefore = window.framesRead();
        const double uiBefore = ThreadCpuSeconds();
        const ChainCpu chainBefore = ChainCpu::Now();
        const auto start = std::chrono::steady_clock::now();
        RunEventLoopFor(span);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        shown += static_cast<double>(window.framesShown() - shownBefore);
        read += static_cast<double>(window.framesRead() - readBefore);
        uiCpu += ThreadCpuSeconds() - uiBefore;
        chain += ChainCpu::Now() - chainBefore;
    }
};

// The C example and the window take turns on the link, so that a slow drift
// in what the machine gives both (other work on the host of a virtual
// machine) falls on both alike.
void BM_Chain(benchmark::State& state, Link link) {
    Application();
    if (Sim().port == 0) {
        state.SkipWithError("qvsim did not start");
        return;
    }
    const auto seconds = std::chrono::seconds(FromEnvironment("QV_BENCH_SECONDS", 20));
    const int rounds = FromEnvironment("QV_BENCH_ROUNDS", 3);
    const int linkFrames = FromEnvironment("QV_BENCH_FRAMES", 300);
    for (auto _ : state) {
        qvscope::MainWindow window;
        window.resize(1600, 1000);
        window.show();
        LinkRun linkTotal;
        double linkQvsimCpu = 0;
        WindowTotals totals;
        double rssFirst = 0;
        for (int round = 0; round < rounds; ++round) {
            const double qvsimBefore = ChainCpu::Now().qvsim;
            const std::optional<LinkRun> linkRun = RunLinkExample(link, linkFrames);
            if (!linkRun) {
                state.SkipWithError("scope_readout failed");
                return;
            }
            linkQvsimCpu += ChainCpu::Now().qvsim - qvsimBefore;
            linkTotal.frames += linkRun->frames;
            linkTotal.seconds += linkRun->seconds;
            window.Open(TargetOf(link));
            RunEventLoopFor(2s);  // connected, warmed up
            if (round == 0) rssFirst = ResidentKib();
            totals.Measure(window, std::chrono::milliseconds(seconds) / rounds);
            window.CloseInstrument();
            Sim().child->WaitForOut("\x01", 1ms);
        }
        const double linkFps = linkTotal.frames / linkTotal.seconds;
        state.counters["link_fps"] = linkFps;
        state.counters["shown_fps"] = totals.shown / totals.seconds;
        state.counters["read_fps"] = totals.read / totals.seconds;
        state.counters["shown_over_link"] = totals.shown / totals.seconds / linkFps;
        state.counters["ui_ms_per_frame"] = totals.shown > 0 ? totals.uiCpu * 1e3 / totals.shown : 0.0;
        if (totals.read > 0) {
            state.counters["reader_ms_per_frame"] = totals.chain.reader * 1e3 / totals.read;
            state.counters["processor_ms_per_frame"] = totals.chain.processor * 1e3 / totals.read;
            state.counters["qvsim_ms_per_frame"] = totals.chain.qvsim * 1e3 / totals.read;
        }
        state.counters["link_qvsim_ms_per_frame"] = linkQvsimCpu * 1e3 / linkTotal.frames;
        state.counters["rss_kib"] = ResidentKib();
        state.counters["rss_growth_kib"] = ResidentKib() - rssFirst;
    }
}
BENCHMARK_CAPTURE(BM_Chain, tcp, Link::kTcp)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Chain, usb, Link::kUsb)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
