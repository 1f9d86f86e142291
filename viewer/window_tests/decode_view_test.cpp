// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Protocol decoding in the window: a UART frame's text in the rows under the
// screen and in the decode table, the table as CSV, the options kept in the
// settings and carried by a setup.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>

#include "decode_controller.h"
#include "decode_panel.h"
#include "decode_rows_view.h"
#include "instrument_session.h"
#include "scope_view.h"
#include "test_application.h"
#include "viewer_settings.h"

namespace qvscope {
namespace {

using namespace std::chrono_literals;

constexpr double kInterval = 10e-6;  // 100 points per division at 1 ms/div

// The levels of `text` sent 8N1 at `baud` after an idle line, as volts of a
// 3.3 V line from 6 ms before the trigger: the first start bit at time 0.
std::vector<float> UartVolts(const std::string& text, double baud) {
    std::vector<int> bits;
    for (unsigned char c : text) {
        bits.push_back(0);
        for (int b = 0; b < 8; ++b) bits.push_back((c >> b) & 1);
        bits.push_back(1);
    }
    std::vector<float> volts(1200, 3.3f);
    for (std::size_t i = 600; i < volts.size(); ++i) {
        const auto bit = static_cast<std::size_t>((static_cast<double>(i) - 600) * kInterval * baud);
        if (bit < bits.size()) volts[i] = bits[bit] ? 3.3f : 0.0f;
    }
    return volts;
}

std::shared_ptr<const ShownFrame> UartFrame(std::uint64_t number) {
    auto frame = std::make_shared<ShownFrame>();
    frame->number = number;
    frame->settings.on = {true, false};
    frame->settings.timeIndex = 16;  // 1 ms/div
    frame->settings.triggerFraction = 0.5;
    frame->settings.scale[0] = qv::client::ChannelScale{6, 128, 0};
    ShownTrace trace;
    trace.channel = 1;
    trace.volts = UartVolts("HELLO", 9600);
    trace.firstTime = -600 * kInterval;
    trace.interval = kInterval;
    trace.scale = frame->settings.scale[0];
    frame->traces.push_back(trace);
    return frame;
}

DecodeViewOptions UartOn() {
    DecodeViewOptions options;
    options.on = true;
    options.config.uart.baudRate = 9600;
    return options;
}

class DecodeWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TestApplication(); }
    void SetUp() override {
        scope_.resize(800, 480);
        // As in a window with the decode dock open: a hidden panel's table waits.
        panel_.show();
        controller_ = std::make_unique<DecodeController>(&session_, &panel_, &rows_);
    }
    // Shows a frame on the screen and through the session; true once its decoding is shown.
    bool ShowAndDecode(const std::shared_ptr<const ShownFrame>& frame) {
        bool shown = false;
        const auto connection = QObject::connect(controller_.get(), &DecodeController::decodingShown, [&] { shown = true; });
        scope_.ShowFrame(frame);
        session_.Show(frame);
        const bool done = ProcessEventsUntil([&] { return shown; }, 10s);
        QObject::disconnect(connection);
        return done;
    }

    InstrumentSession session_;
    ScopeView scope_;
    DecodeRowsView rows_{&scope_};
    DecodePanel panel_;
    std::unique_ptr<DecodeController> controller_;
};

TEST_F(DecodeWindow, UartTextInTheRowsAndTheTable) {
    controller_->SetOptions(UartOn());
    ASSERT_TRUE(ShowAndDecode(UartFrame(1)));

    std::string text;
    for (const DecodeTableRow& row : panel_.rows()) text += row.text;
    EXPECT_EQ(text, "HELLO");
    auto* table = panel_.findChild<QTableWidget*>("decodeTable");
    ASSERT_EQ(table->rowCount(), 5);
    EXPECT_EQ(table->item(0, 2)->text(), "0x48");
    EXPECT_EQ(table->item(4, 3)->text(), "O");
    EXPECT_EQ(table->item(0, 1)->text(), "byte");

    // The rows: the characters along the time axis, left to right from the
    // screen's middle (the trigger) on.
    EXPECT_FALSE(rows_.isHidden());
    const DecodeRowsPicture picture = rows_.Picture();
    ASSERT_FALSE(picture.rows.empty());
    std::string shown;
    double last = -1;
    for (const AnnotationBox& box : picture.boxes) {
        if (box.text.find('\'') == std::string::npos) continue;
        shown += box.text.substr(box.text.find('\'') + 1, 1);
        EXPECT_GT(box.left, last);
        last = box.left;
    }
    EXPECT_EQ(shown, "HELLO");
    const double screenWidth = scope_.width() - 2.0 * kMarkerMargin;
    for (const AnnotationBox& box : picture.boxes) {
        if (box.text.find("'H'") == std::string::npos) continue;
        // 'H' spans its data bits, from one bit after the trigger: at 1 ms/div, 10 divisions wide.
        EXPECT_NEAR(box.left, screenWidth * (0.5 + 1.0 / 9600 / 10e-3), 3.0);
    }
}

// The boxes are laid out once a frame, but follow the screen's time axis and
// the next decoding at once.
TEST_F(DecodeWindow, RowsFollowTheScreensWidthAndTheNextDecoding) {
    controller_->SetOptions(UartOn());
    ASSERT_TRUE(ShowAndDecode(UartFrame(1)));
    const auto leftOfH = [this] {
        for (const AnnotationBox& box : rows_.Picture().boxes) {
            if (box.text.find("'H'") != std::string::npos) return box.left;
        }
        return -1.0;
    };
    const double wide = leftOfH();
    ASSERT_GT(wide, 0.0);
    // Half as wide: 'H' lies half as far along the narrower screen.
    scope_.resize(400, 480);
    const double narrow = leftOfH();
    const double screenWidth = scope_.Layout().screen.width();
    EXPECT_NEAR(narrow, screenWidth * (0.5 + 1.0 / 9600 / 10e-3), 3.0);
    EXPECT_LT(narrow, wide - 100.0);
    const auto before = rows_.decoding();
    ASSERT_TRUE(ShowAndDecode(UartFrame(2)));
    ASSERT_NE(rows_.decoding(), before);
    EXPECT_EQ(leftOfH(), narrow);
    rows_.ShowDecoding(nullptr);
    EXPECT_TRUE(rows_.Picture().boxes.empty());
}

TEST_F(DecodeWindow, OffClearsTheRowsAndTheTable) {
    controller_->SetOptions(UartOn());
    ASSERT_TRUE(ShowAndDecode(UartFrame(1)));
    DecodeViewOptions off = UartOn();
    off.on = false;
    controller_->SetOptions(off);
    EXPECT_TRUE(rows_.isHidden());
    EXPECT_TRUE(panel_.rows().empty());
    // Frames go by undecoded.
    scope_.ShowFrame(UartFrame(2));
    session_.Show(UartFrame(2));
    ProcessEventsUntil([] { return false; }, 200ms);
    EXPECT_TRUE(panel_.rows().empty());
}

// A hidden dock's table is left as it was, frame after frame; shown, it
// holds the last frame's items at once, and the CSV never waits for it.
TEST_F(DecodeWindow, HiddenTableFilledOnlyWhenShown) {
    auto* table = panel_.findChild<QTableWidget*>("decodeTable");
    panel_.hide();
    controller_->SetOptions(UartOn());
    ASSERT_TRUE(ShowAndDecode(UartFrame(1)));
    EXPECT_EQ(panel_.rows().size(), 5u);
    EXPECT_EQ(table->rowCount(), 0);

    panel_.show();
    ASSERT_EQ(table->rowCount(), 5);
    EXPECT_EQ(table->item(0, 2)->text(), "0x48");
    EXPECT_EQ(table->item(4, 3)->text(), "O");

    // Emptied while hidden: shown again, the table is empty too.
    panel_.hide();
    panel_.ShowItems({}, {});
    EXPECT_EQ(table->rowCount(), 5);
    panel_.show();
    EXPECT_EQ(table->rowCount(), 0);
}

TEST_F(DecodeWindow, AChannelThatIsOffIsSaidInThePanel) {
    DecodeViewOptions options = UartOn();
    options.config.dataChannel = 1;
    controller_->SetOptions(options);
    ASSERT_TRUE(ShowAndDecode(UartFrame(1)));
    EXPECT_TRUE(panel_.rows().empty());
    EXPECT_TRUE(rows_.isHidden());
    EXPECT_NE(panel_.findChild<QLabel*>("decodeStatus")->text().indexOf("channel 2"), -1);
}

TEST_F(DecodeWindow, TableSavedAsCsv) {
    controller_->SetOptions(UartOn());
    ASSERT_TRUE(ShowAndDecode(UartFrame(1)));
    QTemporaryDir folder;
    const QString path = folder.filePath("items.csv");
    QString error;
    ASSERT_TRUE(controller_->SaveTable(path, &error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString csv = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(csv.startsWith("time_s,item,hex,text\n")) << csv.toStdString();
    EXPECT_NE(csv.indexOf(",byte,0x48,H\n"), -1) << csv.toStdString();
    EXPECT_EQ(csv.count('\n'), 6);
    EXPECT_FALSE(controller_->SaveTable(folder.filePath("no/such/folder/items.csv"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(DecodeWindow, SetupRoundTripsAndIgnoresWhatItCannotTake) {
    DecodeViewOptions options;
    options.on = true;
    options.config.protocol = qv::decode::Protocol::kSpi;
    options.config.clockChannel = 1;
    options.config.dataChannel = 0;
    options.config.levels[0] = {2.5, 0.3};
    options.config.levels[1] = {-1.0, 0.3};
    options.config.uart = {115200, 7, qv::decode::Parity::kOdd, 2.0};
    options.config.spi = {1, 1, false, 16};
    controller_->SetOptions(options);
    const QJsonObject saved = controller_->SaveSetup();

    DecodeController other(&session_, new DecodePanel, &rows_);
    other.LoadSetup(saved);
    EXPECT_EQ(other.SaveSetup(), saved);
    EXPECT_EQ(other.Options().config.levels[1].thresholdV, -1.0);
    EXPECT_EQ(other.Options().config.spi.wordBits, 16);

    // Unknown keys, missing ones and values out of range keep what was there.
    QJsonObject odd = saved;
    odd["protocol"] = "can";
    odd["data_channel"] = 3;
    odd["future"] = 1;
    QJsonObject uart = odd["uart"].toObject();
    uart["stop_bits"] = 3;
    uart["data_bits"] = "eight";
    uart.remove("baud");
    odd["uart"] = uart;
    other.LoadSetup(odd);
    EXPECT_EQ(other.SaveSetup(), saved);
    other.LoadSetup(QJsonObject{});
    EXPECT_EQ(other.SaveSetup(), saved);
}

TEST(DecodeSettings, KeptAcrossRestarts) {
    TestApplication();
    QTemporaryDir folder;
    const QString ini = folder.filePath("qvscope.ini");
    DecodeViewOptions options = UartOn();
    options.config.protocol = qv::decode::Protocol::kI2c;
    options.config.levels[1] = {0.9, 0.1};
    {
        ViewerSettings settings(ini);
        EXPECT_FALSE(settings.Decode(DecodeViewOptions{}).on);  // nothing saved yet
        settings.SetDecode(options);
    }
    ViewerSettings settings(ini);
    const DecodeViewOptions read = settings.Decode(DecodeViewOptions{});
    EXPECT_TRUE(read.on);
    EXPECT_EQ(read.config.protocol, qv::decode::Protocol::kI2c);
    EXPECT_EQ(read.config.levels[1].thresholdV, 0.9);
}

}  // namespace
}  // namespace qvscope
