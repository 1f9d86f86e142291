// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The built qvscope on its own X server (Xvfb, 1366 x 768) against a qvsim
// child, driven by xdotool as a user drives it: the window sized to the
// screen shows its status line, five Up presses 30 ms apart on CH1's
// focused volts/div box land five steps, and a wheel notch over the screen
// steps the time base. Where the window's parts lie comes from the
// program's geometry report; what the instrument holds, from the instrument.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "geometry_report.h"
#include "qv/client/scope_settings.h"
#include "qv/testing/qvsim_child.h"

namespace qvscope::on_x {
namespace {

using namespace std::chrono_literals;
using qv::test::ChildProcess;
using qv::test::ChildResult;
using qv::test::QvsimChild;

constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;

bool Installed(const std::string& program) {
    return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

// The report's lines by their first word: the numbers after it.
using Report = std::map<std::string, std::vector<int>>;

Report ReadReport(const std::filesystem::path& path) {
    Report report;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        for (int value; words >> value;) report[name].push_back(value);
    }
    return report;
}

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

Rect RectOf(const Report& report, const std::string& name) {
    const auto found = report.find(name);
    if (found == report.end() || found->second.size() < 4) return {};
    return Rect{found->second[0], found->second[1], found->second[2], found->second[3]};
}

// Whether the widget reported as `name` has the keyboard focus.
bool Focused(const Report& report, const std::string& name) {
    const auto found = report.find(name);
    return found != report.end() && found->second.size() > 4 && found->second[4] == 1;
}

int CodeOf(const Report& report, const std::string& name) {
    const auto found = report.find(name);
    return found == report.end() || found->second.empty() ? -1 : found->second[0];
}

// A screen dump as xwd writes it (ZPixmap, 32 bits a pixel, 8 bits a colour).
struct ScreenDump {
    std::uint32_t width = 0, height = 0, bytesPerLine = 0;
    bool lowByteFirst = true;
    std::uint32_t redMask = 0, greenMask = 0, blueMask = 0;
    std::string pixels;

    // The sum of the pixel's three colours, 0 .. 765.
    int Brightness(int x, int y) const {
        const std::size_t at = std::size_t(y) * bytesPerLine + std::size_t(x) * 4;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const auto byte = static_cast<unsigned char>(pixels[at + (lowByteFirst ? 3 - i : i)]);
            value = value << 8 | byte;
        }
        const auto part = [value](std::uint32_t mask) {
            int shift = 0;
            while (mask != 0 && !(mask & 1u)) mask >>= 1, ++shift;
            return static_cast<int>((value >> shift) & mask);
        };
        return part(redMask) + part(greenMask) + part(blueMask);
    }
};

bool ReadScreenDump(const std::string& bytes, ScreenDump& dump) {
    constexpr int kFields = 25;
    if (bytes.size() < kFields * 4) return false;
    std::uint32_t field[kFields];
    for (int i = 0; i < kFields; ++i) {
        field[i] = 0;
        for (int b = 0; b < 4; ++b) field[i] = field[i] << 8 | static_cast<unsigned char>(bytes[i * 4 + b]);
    }
    const std::uint32_t headerSize = field[0], format = field[2], bitsPerPixel = field[11], colours = field[19];
    if (format != 2 || bitsPerPixel != 32) return false;
    dump.width = field[4];
    dump.height = field[5];
    dump.lowByteFirst = field[7] == 0;
    dump.bytesPerLine = field[12];
    dump.redMask = field[14];
    dump.greenMask = field[15];
    dump.blueMask = field[16];
    const std::size_t start = headerSize + std::size_t(colours) * 12;
    if (bytes.size() < start + std::size_t(dump.bytesPerLine) * dump.height) return false;
    dump.pixels = bytes.substr(start);
    return true;
}

class QvscopeUnderXdotool : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(__SANITIZE_THREAD__)
        GTEST_SKIP() << "on an X server Qt starts its own D-Bus thread, which ThreadSanitizer (Qt is not "
                        "instrumented) reports racing as the window opens; the plain and ASan builds run this test";
#endif
        for (const char* program : {"Xvfb", "xdotool", "xwd"}) {
            if (!Installed(program)) GTEST_SKIP() << program << " is not installed (scripts/setup installs it)";
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "qvscope_xdotool_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        // Xvfb picks a free display and writes its number once it serves it.
        server_ = std::make_unique<ChildProcess>(
            "Xvfb", std::vector<std::string>{"-displayfd", "1", "-screen", "0",
                                             std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24",
                                             "-nolisten", "tcp"});
        ASSERT_TRUE(server_->WaitForOut("\n", 20s)) << server_->err();
        display_ = ":" + server_->out().substr(0, server_->out().find('\n'));
        sim_ = std::make_unique<QvsimChild>(std::vector<std::string>{"--tcp", "0"});
        ASSERT_TRUE(sim_->WaitForOut("qvsim: ready", 10s)) << sim_->err();
        target_ = "127.0.0.1:" + std::to_string(sim_->TcpPort());
    }
    void TearDown() override {
        for (ChildProcess* child : {scope_.get(), static_cast<ChildProcess*>(sim_.get()), server_.get()}) {
            if (child == nullptr) continue;
            child->Signal(SIGTERM);
            child->Finish(5s);
        }
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }

    qv::client::Instrument Instrument() const {
        return qv::client::Instrument::OnTcp(qv::client::ResolveTcpTarget(target_), 0);
    }
    void StartScope() {
        scope_ = std::make_unique<ChildProcess>(
            QVSCOPE_PATH, std::vector<std::string>{"--tcp", target_},
            qv::test::Environment{"DISPLAY=" + display_, "QT_QPA_PLATFORM=xcb",
                                  "XDG_CONFIG_HOME=" + (folder_ / "config").string(),
                                  std::string(kGeometryReportVariable) + "=" + ReportPath()});
    }
    std::string ReportPath() const { return (folder_ / "geometry.txt").string(); }
    ChildResult Xdotool(const std::vector<std::string>& arguments) const {
        return qv::test::RunToEnd("xdotool", arguments, 20s, {"DISPLAY=" + display_});
    }
    // Polls the report until `done` holds of it, at most `limit`; the last one read.
    Report WaitForReport(const std::function<bool(const Report&)>& done, std::chrono::milliseconds limit) const {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        Report report = ReadReport(ReportPath());
        while (!done(report) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(50ms);
            report = ReadReport(ReportPath());
        }
        return report;
    }
    static std::string Centre(const Rect& r, int axis) {
        return std::to_string(axis == 0 ? r.x + r.width / 2 : r.y + r.height / 2);
    }

    std::filesystem::path folder_;
    std::string display_;
    std::string target_;
    std::unique_ptr<ChildProcess> server_;
    std::unique_ptr<QvsimChild> sim_;
    std::unique_ptr<ChildProcess> scope_;
};

TEST_F(QvscopeUnderXdotool, StatusLineOnTheScreenFiveKeyPressesFiveStepsAndTheWheelStepsTimePerDiv) {
    int oneVolt = 0;
    while (qv::client::VoltsPerDivision(oneVolt) < 1.0) ++oneVolt;
    qv::client::SetScopeSetting(Instrument(), qv::client::ScopeSetting::kVoltsIndex, 0, oneVolt);
    StartScope();
    const ChildResult search = Xdotool({"search", "--sync", "--onlyvisible", "--name", "^qvscope"});
    ASSERT_EQ(search.exitStatus, 0) << search.err << scope_->err();
    const std::string window = search.out.substr(0, search.out.find('\n'));
    ASSERT_EQ(Xdotool({"windowsize", window, std::to_string(kScreenWidth), std::to_string(kScreenHeight)}).exitStatus, 0);
    ASSERT_EQ(Xdotool({"windowmove", window, "0", "0"}).exitStatus, 0);
    Report report = WaitForReport(
        [](const Report& r) {
            const Rect w = RectOf(r, "window");
            return w.width == kScreenWidth && w.height == kScreenHeight && CodeOf(r, "voltsIndex1") >= 0;
        },
        30s);
    ASSERT_EQ(RectOf(report, "window").height, kScreenHeight) << scope_->err();

    // (1) The status line lies on the screen, and something is written in it.
    const Rect status = RectOf(report, "statusLine");
    EXPECT_GT(status.height, 0);
    EXPECT_GE(status.y, 0);
    EXPECT_LE(status.y + status.height, kScreenHeight);
    const ChildResult dump = qv::test::RunToEnd("xwd", {"-root", "-silent", "-display", display_}, 20s);
    ScreenDump screen;
    ASSERT_TRUE(ReadScreenDump(dump.out, screen)) << dump.err;
    int dark = 0;
    for (int y = status.y; y < status.y + status.height && y < int(screen.height); ++y) {
        for (int x = status.x; x < status.x + status.width && x < int(screen.width); ++x) dark += screen.Brightness(x, y) < 200;
    }
    EXPECT_GT(dark, 30) << "no text in the status line";

    // (2) CH1's volts/div box clicked (its list closed again), then five Up presses 30 ms apart.
    ASSERT_EQ(CodeOf(report, "voltsIndex1"), oneVolt);
    const Rect volts = RectOf(report, "voltsDiv1");
    ASSERT_GT(volts.width, 0);
    // A slow build takes its time over the list: wait for it to open, and to close with the box focused.
    ASSERT_EQ(Xdotool({"mousemove", Centre(volts, 0), Centre(volts, 1), "click", "1"}).exitStatus, 0);
    report = WaitForReport([](const Report& r) { return CodeOf(r, "popup") == 1; }, 20s);
    ASSERT_EQ(CodeOf(report, "popup"), 1) << "the volts/div list did not open";
    ASSERT_EQ(Xdotool({"key", "Escape"}).exitStatus, 0);
    report = WaitForReport([](const Report& r) { return CodeOf(r, "popup") == 0 && Focused(r, "voltsDiv1"); }, 20s);
    ASSERT_TRUE(Focused(report, "voltsDiv1")) << "the volts/div box has no focus";
    ASSERT_EQ(Xdotool({"key", "--delay", "30", "Up", "Up", "Up", "Up", "Up"}).exitStatus, 0);
    const int wanted = oneVolt - 5;
    report = WaitForReport([&](const Report& r) { return CodeOf(r, "voltsIndex1") == wanted; }, 20s);
    EXPECT_EQ(CodeOf(report, "voltsIndex1"), wanted);

    // (3) A wheel notch away from the user over the screen: the next faster time base.
    const int time = CodeOf(report, "timeIndex");
    ASSERT_GT(time, 0);
    const Rect shown = RectOf(report, "screen");
    ASSERT_EQ(Xdotool({"mousemove", Centre(shown, 0), Centre(shown, 1), "click", "4"}).exitStatus, 0);
    report = WaitForReport([&](const Report& r) { return CodeOf(r, "timeIndex") == time - 1; }, 20s);
    EXPECT_EQ(CodeOf(report, "timeIndex"), time - 1);

    // What the instrument holds once the window is gone.
    scope_->Signal(SIGTERM);
    scope_->Finish(10s);
    scope_.reset();
    const qv::client::Instrument instrument = Instrument();
    EXPECT_EQ(qv::client::QueryScopeSetting(instrument, qv::client::ScopeSetting::kVoltsIndex, 0), wanted);
    EXPECT_EQ(qv::client::QueryScopeSetting(instrument, qv::client::ScopeSetting::kTimeIndex, 0), time - 1);
}

}  // namespace
}  // namespace qvscope::on_x
