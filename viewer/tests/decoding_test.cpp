// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The window's decoding without the window: the worker's newest-frame
// hand-over and its thread, the table and its CSV, the rows' boxes on the
// screen's time axis.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sstream>

#include "decode_rows_layout.h"
#include "decode_table.h"
#include "frame_decode_worker.h"

namespace qvscope {
namespace {

using namespace std::chrono_literals;
using qv::decode::Annotation;

constexpr double kUartPointSeconds = 10e-6;

// "HI" 8N1 at 9600 baud from time 0 on an idle 3.3 V line, 6 ms before it.
std::shared_ptr<const ShownFrame> UartFrame(std::uint64_t number) {
    auto frame = std::make_shared<ShownFrame>();
    frame->number = number;
    ShownTrace trace;
    trace.channel = 1;
    trace.firstTime = -6e-3;
    trace.interval = kUartPointSeconds;
    const int bits[] = {0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1};  // 'H', 'I'
    for (int i = 0; i < 1200; ++i) {
        const auto bit = static_cast<std::size_t>((i - 600) * kUartPointSeconds * 9600);
        trace.volts.push_back(i >= 600 && bit < std::size(bits) && bits[bit] == 0 ? 0.0f : 3.3f);
    }
    frame->traces.push_back(trace);
    return frame;
}

TEST(DecodeShownFrame, ReadsTheChannelsTraceOnItsTimeAxis) {
    const FrameDecoding decoding = DecodeShownFrame(*UartFrame(4), qv::decode::DecodeConfig{});
    ASSERT_EQ(decoding.result.error, "");
    EXPECT_EQ(decoding.frameNumber, 4u);
    const auto rows = DecodeTableRows(decoding);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text + rows[1].text, "HI");
    // The data bits of 'H' start one bit after the start bit at time 0.
    EXPECT_NEAR(rows[0].seconds, 1.0 / 9600, 2 * kUartPointSeconds);

    qv::decode::DecodeConfig second;
    second.dataChannel = 1;
    EXPECT_EQ(DecodeShownFrame(*UartFrame(4), second).result.error, "channel 2 is off");
    auto xy = std::make_shared<ShownFrame>(*UartFrame(5));
    xy->view = ScreenView::kXy;
    EXPECT_NE(DecodeShownFrame(*xy, qv::decode::DecodeConfig{}).result.error, "");
}

// Collects the worker's reports; the test waits on them.
class Reports {
public:
    FrameDecodeWorker::Report Sink() {
        return [this](std::shared_ptr<const FrameDecoding> decoding) {
            std::lock_guard lock(mutex_);
            numbers_.push_back(decoding->frameNumber);
            arrived_.notify_all();
        };
    }
    // The frames reported once `last` is among them (or after 10 s).
    std::vector<std::uint64_t> WaitFor(std::uint64_t last) {
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, 10s, [&] { return !numbers_.empty() && numbers_.back() == last; });
        return numbers_;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::uint64_t> numbers_;
};

TEST(FrameDecodeWorker, DecodesOffTheCallersThreadAndKeepsOnlyTheNewestWaiting) {
    Reports reports;
    {
        std::uint64_t dropped = 0;
        FrameDecodeWorker worker(reports.Sink());
        worker.Submit(UartFrame(1), {});
        EXPECT_EQ(reports.WaitFor(1), std::vector<std::uint64_t>{1});
        // A burst: what the thread has not started yet is replaced, and the
        // newest is always decoded.
        for (std::uint64_t n = 2; n <= 30; ++n) worker.Submit(UartFrame(n), {});
        const auto numbers = reports.WaitFor(30);
        ASSERT_EQ(numbers.back(), 30u);
        dropped = worker.dropped();
        EXPECT_EQ(numbers.size() + dropped, 30u);
        EXPECT_GT(dropped, 0u);
        EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
        // A frame handed over just before the worker goes is not waited for
        // beyond the one in hand.
        worker.Submit(UartFrame(31), {});
    }
}

TEST(DecodeTable, CsvQuotesWhatWouldBreakItsColumns) {
    std::ostringstream csv;
    WriteDecodeCsv({{1.5e-4, "byte", "0x48", "H"}, {-2e-3, "byte", "0x2C", ","}, {0.0, "error", "", "say \"no\""}},
                   csv);
    EXPECT_EQ(csv.str(), "time_s,item,hex,text\n0.00015,byte,0x48,H\n-0.002,byte,0x2C,\",\"\n"
                         "0,error,,\"say \"\"no\"\"\"\n");
}

TEST(DecodeRowsLayout, BoxesOnTheScreensTimeAxisInTheDecodersRows) {
    FrameDecoding decoding;
    decoding.firstTime = -6e-3;
    decoding.interval = 10e-6;
    decoding.result.rowNames = {"RX bits", "RX", "RX warnings", "RX packets"};
    // 1 ms/div, trigger in the middle: sample 600 is time 0, the screen's middle.
    decoding.result.annotations = {
        Annotation{600, 700, 0, 1, {"0x48 'H'", "'H'", "H"}},
        Annotation{610, 620, 12, 0, {"1"}},                        // a bit: its row is left out
        Annotation{700, 710, 10, 2, {"Frame error", "FE"}},
        Annotation{0, 50, 0, 1, {"0x41 'A'"}},                     // wholly left of the screen
        Annotation{1000, 2000, 0, 1, {"0x42 'B'"}},                // runs off the right edge
    };
    ScreenMapping mapping;
    mapping.width = 1000;
    mapping.secondsPerDiv = 1e-3;
    mapping.triggerFraction = 0.5;
    // Ten pixels a character.
    const DecodeRowsPicture picture =
        LayOutDecodeRows(decoding, mapping, [](const std::string& text) { return 10.0 * static_cast<double>(text.size()); });
    EXPECT_EQ(picture.rows, (std::vector<std::string>{"RX", "RX warnings"}));
    ASSERT_EQ(picture.boxes.size(), 3u);
    EXPECT_EQ(picture.boxes[0].row, 0);
    EXPECT_DOUBLE_EQ(picture.boxes[0].left, 500.0);
    EXPECT_DOUBLE_EQ(picture.boxes[0].right, 600.0);
    EXPECT_EQ(picture.boxes[0].text, "0x48 'H'");  // 80 px and padding fit in 100
    EXPECT_FALSE(picture.boxes[0].warning);
    EXPECT_EQ(picture.boxes[1].row, 1);
    EXPECT_EQ(picture.boxes[1].text, "");  // 10 px: not even "FE"
    EXPECT_TRUE(picture.boxes[1].warning);
    EXPECT_DOUBLE_EQ(picture.boxes[2].right, 1000.0);
}

}  // namespace
}  // namespace qvscope
