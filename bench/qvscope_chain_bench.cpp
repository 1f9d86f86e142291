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
// rss_growth_kib     resident memory at the end minus after the first 2 s
//
// QV_BENCH_FRAMES sets the C example's frames (300 by default);
// QV_BENCH_SECONDS the window's run per link (20 by default; 600 for the
// ten-minute memory figure).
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
#include <memory>
#include <optional>
#include <regex>
#include <string>

#include "main_window.h"
#include "test_child.h"

namespace {

using qv::sim::test::QvsimChild;
using qv::sim::test::TestChild;
using namespace std::chrono_literals;

enum class Link { kTcp, kUsb };

int FromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    const long n = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
    return n > 0 ? static_cast<int>(n) : fallback;
}

struct Simulator {
    std::filesystem::path dir;
    std::string socket;
    int port = 0;
    std::unique_ptr<QvsimChild> child;

    Simulator() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvscope-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        dir = pattern;
        socket = (dir / "usb.sock").string();
        child = std::make_unique<QvsimChild>(std::vector<std::string>{
            "--usb-bus", socket, "--tcp", "0", "--ch1", "square,freq=1M,vpp=2", "--ch2", "sine,freq=250k,vpp=1"});
        if (!child->WaitForOut("qvsim: ready\n", 10s)) return;
        std::smatch m;
        if (std::regex_search(child->out(), m, std::regex(R"(qvsim: tcp 127\.0\.0\.1:(\d+))"))) port = std::stoi(m[1].str());
    }
    ~Simulator() {
        if (child) {
            child->Signal(SIGTERM);
            child->Finish(5s);
        }
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

Simulator& Sim() {
    static Simulator sim;
    return sim;
}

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

std::optional<double> LinkFramesPerSecond(Link link, int frames) {
    Simulator& sim = Sim();
    std::vector<std::string> arguments = {"--frames", std::to_string(frames)};
    TestChild::Environment environment;
    if (link == Link::kTcp) {
        arguments.insert(arguments.end(), {"127.0.0.1", std::to_string(sim.port)});
    } else {
        environment.emplace_back("QV_USB_SIM", sim.socket);
    }
    TestChild child(SCOPE_READOUT_PATH, arguments, environment);
    child.Finish(600s);
    sim.child->WaitForOut("\x01", 1ms);
    std::smatch m;
    if (!std::regex_search(child.out(), m, std::regex(R"(frames\s+(\d+) in ([0-9.]+) s)"))) return std::nullopt;
    return std::stod(m[1].str()) / std::stod(m[2].str());
}

double ThreadCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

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

void BM_Chain(benchmark::State& state, Link link) {
    Application();
    if (Sim().port == 0) {
        state.SkipWithError("qvsim did not start");
        return;
    }
    const int seconds = FromEnvironment("QV_BENCH_SECONDS", 20);
    for (auto _ : state) {
        const std::optional<double> linkFps = LinkFramesPerSecond(link, FromEnvironment("QV_BENCH_FRAMES", 300));
        qvscope::MainWindow window;
        window.resize(1600, 1000);
        window.show();
        window.Open(link == Link::kTcp ? qvscope::InstrumentTarget{qvctl::ResolveTcpTarget(
                                             "127.0.0.1:" + std::to_string(Sim().port)), 0}
                                       : qvscope::InstrumentTarget{std::nullopt, 0});
        RunEventLoopFor(2s);  // connected, warmed up
        const std::uint64_t shownBefore = window.framesShown();
        const std::uint64_t readBefore = window.framesRead();
        const double cpuBefore = ThreadCpuSeconds();
        const double rssBefore = ResidentKib();
        const auto start = std::chrono::steady_clock::now();
        RunEventLoopFor(std::chrono::seconds(seconds));
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double shown = static_cast<double>(window.framesShown() - shownBefore);
        state.counters["shown_fps"] = shown / elapsed;
        state.counters["read_fps"] = static_cast<double>(window.framesRead() - readBefore) / elapsed;
        state.counters["ui_ms_per_frame"] = shown > 0 ? (ThreadCpuSeconds() - cpuBefore) * 1e3 / shown : 0.0;
        state.counters["rss_growth_kib"] = ResidentKib() - rssBefore;
        state.counters["rss_kib"] = ResidentKib();
        if (linkFps) {
            state.counters["link_fps"] = *linkFps;
            state.counters["shown_over_link"] = shown / elapsed / *linkFps;
        }
        window.CloseInstrument();
        Sim().child->WaitForOut("\x01", 1ms);
    }
}
BENCHMARK_CAPTURE(BM_Chain, tcp, Link::kTcp)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Chain, usb, Link::kUsb)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
