// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "decode_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "panel_helpers.h"

namespace qvscope {
namespace {

using qv::decode::Parity;
using qv::decode::Protocol;

// Builds the decode controls and translates between them and a DecodeViewOptions: Options reads
// the widgets, SetOptions writes them without signalling. A user's change first adjusts which rows
// show for the protocol and then sends the whole set of options in one signal. Decoded items
// travel the other way, through ShowItems into rows_, and from there into the table by FillTable.
// That last step waits until the panel is visible, with tableStale_ recording that the table is
// behind rows_. Combo boxes carry their codes as item data, so reading them does not depend on the
// order of the entries.
QComboBox* ChannelBox(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItem("CH1", 0);
    box->addItem("CH2", 1);
    return box;
}

// The range is set before the value because a spin box clamps a value to the range it has at that
// moment. Thresholds pass a negative `low`, the hysteresis passes zero. Two decimals mean that
// values are rounded to 0.01 V.
QDoubleSpinBox* VoltsBox(QWidget* parent, const QString& name, double low, double value) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setRange(low, 100.0);
    box->setDecimals(2);
    box->setSingleStep(0.05);
    box->setSuffix(" V");
    box->setValue(value);
    return box;
}

// The table's words for the items (the CSV file keeps the decoder library's).
constexpr const char* kItemWords[] = {
    QT_TRANSLATE_NOOP("qvscope::DecodePanel", "byte"),
    QT_TRANSLATE_NOOP("qvscope::DecodePanel", "byte framing error"),
    QT_TRANSLATE_NOOP("qvscope::DecodePanel", "byte parity error"),
    QT_TRANSLATE_NOOP("qvscope::DecodePanel", "byte framing error parity error"),
    QT_TRANSLATE_NOOP("qvscope::DecodePanel", "address R"),
    QT_TRANSLATE_NOOP("qvscope::DecodePanel", "address W"),
    QT_TRANSLATE_NOOP("qvscope::DecodePanel", "start"),
    QT_TRANSLATE_NOOP("qvscope::DecodePanel", "repeated start"),
    QT_TRANSLATE_NOOP("qvscope::DecodePanel", "stop"),
    QT_TRANSLATE_NOOP("qvscope::DecodePanel", "ack"),
    QT_TRANSLATE_NOOP("qvscope::DecodePanel", "nack"),
    QT_TRANSLATE_NOOP("qvscope::DecodePanel", "error"),
};

// Looks for an exact match in kItemWords and translates it; an item not listed there is shown as
// it came, untranslated.
QString ItemWords(const std::string& item) {
    for (const char* words : kItemWords) {
        if (item == words) return QCoreApplication::translate("qvscope::DecodePanel", words);
    }
    return QString::fromStdString(item);
}

// Stop bits as the combo box's data: halves, so that the codes are whole.
int HalfBits(double bits) { return static_cast<int>(bits * 2.0); }

// Giving both ends of both ranges makes lists of different length unequal without reading past the
// shorter one. Times are compared exactly, so items that only moved in time count as changed.
bool SameRows(const std::vector<DecodeTableRow>& a, const std::vector<DecodeTableRow>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const DecodeTableRow& x, const DecodeTableRow& y) {
        return x.seconds == y.seconds && x.item == y.item && x.hex == y.hex && x.text == y.text;
    });
}

}  // namespace

DecodePanel::DecodePanel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* lines = new QGroupBox(tr("Protocol"), this);
    lines_ = new QFormLayout(lines);
    on_ = new QCheckBox(tr("Decode"), lines);
    on_->setObjectName("decodeOn");
    protocol_ = new QComboBox(lines);
    protocol_->setObjectName("decodeProtocol");
    // The item data is the enum's value, which Options casts back to a Protocol.
    protocol_->addItem("UART", int(Protocol::kUart));
    protocol_->addItem("I2C", int(Protocol::kI2c));
    protocol_->addItem("SPI", int(Protocol::kSpi));
    dataChannel_ = ChannelBox(lines, "decodeDataChannel");
    clockChannel_ = ChannelBox(lines, "decodeClockChannel");
    // The clock starts on CH2 so that the two lines do not both start on CH1.
    clockChannel_->setCurrentIndex(1);
    hysteresis_ = VoltsBox(lines, "decodeHysteresis", 0.0, 0.2);
    hysteresis_->setToolTip(tr("The level changes only where the signal crosses the threshold plus or minus half "
                               "of this"));
    lines_->addRow(on_);
    lines_->addRow(tr("Protocol"), protocol_);
    lines_->addRow(tr("Data"), dataChannel_);
    lines_->addRow(tr("Clock"), clockChannel_);
    for (int c = 0; c < 2; ++c) {
        // The object names count from 1 like the labels: index 0 becomes decodeThreshold1.
        threshold_[c] = VoltsBox(lines, QString("decodeThreshold%1").arg(c + 1), -100.0, 1.65);
        lines_->addRow(tr("CH%1 threshold").arg(c + 1), threshold_[c]);
    }
    lines_->addRow(tr("Hysteresis"), hysteresis_);
    layout->addWidget(lines);

    uart_ = new QGroupBox(tr("UART"), this);
    uartForm_ = new QFormLayout(uart_);
    baud_ = new QSpinBox(uart_);
    baud_->setObjectName("decodeBaud");
    baud_->setRange(1, 100000000);
    baud_->setValue(9600);
    baud_->setSuffix(tr(" baud"));
    dataBits_ = new QSpinBox(uart_);
    dataBits_->setObjectName("decodeDataBits");
    dataBits_->setRange(5, 9);
    dataBits_->setValue(8);
    parity_ = new QComboBox(uart_);
    parity_->setObjectName("decodeParity");
    parity_->addItem(tr("None"), int(Parity::kNone));
    parity_->addItem(tr("Even"), int(Parity::kEven));
    parity_->addItem(tr("Odd"), int(Parity::kOdd));
    stopBits_ = new QComboBox(uart_);
    stopBits_->setObjectName("decodeStopBits");
    // The data are 1, 2, 3 and 4 for 0.5, 1, 1.5 and 2 stop bits, so finding an entry compares
    // whole numbers; Options divides by 2 again.
    for (double bits : {0.5, 1.0, 1.5, 2.0}) stopBits_->addItem(QString::number(bits), HalfBits(bits));
    // Index 1 is one stop bit.
    stopBits_->setCurrentIndex(1);
    uartForm_->addRow(tr("Baud rate"), baud_);
    uartForm_->addRow(tr("Data bits"), dataBits_);
    uartForm_->addRow(tr("Parity"), parity_);
    uartForm_->addRow(tr("Stop bits"), stopBits_);
    layout->addWidget(uart_);

    spi_ = new QGroupBox(tr("SPI"), this);
    auto* spiForm = new QFormLayout(spi_);
    cpol_ = new QComboBox(spi_);
    cpol_->setObjectName("decodeCpol");
    cpol_->addItem(tr("0: idles low"), 0);
    cpol_->addItem(tr("1: idles high"), 1);
    cpha_ = new QComboBox(spi_);
    cpha_->setObjectName("decodeCpha");
    cpha_->addItem(tr("0: leading edge"), 0);
    cpha_->addItem(tr("1: trailing edge"), 1);
    bitOrder_ = new QComboBox(spi_);
    bitOrder_->setObjectName("decodeBitOrder");
    // The data run against the index here: the first entry carries 1. Read currentData, not
    // currentIndex.
    bitOrder_->addItem(tr("MSB first"), 1);
    bitOrder_->addItem(tr("LSB first"), 0);
    wordBits_ = new QSpinBox(spi_);
    wordBits_->setObjectName("decodeWordBits");
    wordBits_->setRange(1, 32);
    wordBits_->setValue(8);
    spiForm->addRow(tr("Clock polarity"), cpol_);
    spiForm->addRow(tr("Clock phase"), cpha_);
    spiForm->addRow(tr("Bit order"), bitOrder_);
    spiForm->addRow(tr("Word bits"), wordBits_);
    layout->addWidget(spi_);

    status_ = new QLabel(this);
    status_->setObjectName("decodeStatus");
    status_->setWordWrap(true);
    table_ = new QTableWidget(0, 4, this);
    table_->setObjectName("decodeTable");
    table_->setHorizontalHeaderLabels({tr("Time"), tr("Item"), tr("Hex"), tr("Text")});
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setMinimumHeight(160);
    save_ = new QPushButton(tr("Save table as CSV..."), this);
    save_->setObjectName("decodeSave");
    layout->addWidget(status_);
    layout->addWidget(table_, 1);
    layout->addWidget(save_);

    // The rows are adjusted before the signal goes out, so listeners find the panel already
    // matching the options they receive.
    const auto changed = [this] {
        ShowProtocolRows();
        emit optionsChanged(Options());
    };
    connect(on_, &QCheckBox::toggled, this, changed);
    for (QComboBox* box : {protocol_, dataChannel_, clockChannel_, parity_, stopBits_, cpol_, cpha_, bitOrder_}) {
        // `activated` comes only from a user's choice, not from setting the index in code, which
        // is why SetOptions needs no blockers for the combo boxes.
        connect(box, &QComboBox::activated, this, changed);
    }
    // `valueChanged`, like `toggled` above, also fires when code sets the value, so each box
    // connected this way needs a blocker in SetOptions.
    for (QSpinBox* box : {baud_, dataBits_, wordBits_}) connect(box, &QSpinBox::valueChanged, this, changed);
    for (QDoubleSpinBox* box : {threshold_[0], threshold_[1], hysteresis_}) {
        connect(box, &QDoubleSpinBox::valueChanged, this, changed);
    }
    connect(save_, &QPushButton::clicked, this, &DecodePanel::saveTableAsked);
    // Nothing has been signalled yet, so the first state is set by hand: the rows for the initial
    // protocol, then an empty list, which disables saving and writes the status text.
    ShowProtocolRows();
    ShowItems({}, {});
}

// The line names of the protocol, and its options only.
void DecodePanel::ShowProtocolRows() {
    const auto protocol = static_cast<Protocol>(protocol_->currentData().toInt());
    const bool uart = protocol == Protocol::kUart;
    auto* dataLabel = qobject_cast<QLabel*>(lines_->labelForField(dataChannel_));
    auto* clockLabel = qobject_cast<QLabel*>(lines_->labelForField(clockChannel_));
    // Only I2C has its own names for the two lines; UART and SPI share the general ones.
    if (dataLabel) dataLabel->setText(protocol == Protocol::kI2c ? tr("SDA") : tr("Data"));
    if (clockLabel) clockLabel->setText(protocol == Protocol::kI2c ? tr("SCL") : tr("Clock"));
    // Hiding the form row takes its label along with the box. UART has no clock line.
    lines_->setRowVisible(clockChannel_, !uart);
    uart_->setVisible(uart);
    spi_->setVisible(protocol == Protocol::kSpi);
}

DecodeViewOptions DecodePanel::Options() const {
    DecodeViewOptions options;
    options.on = on_->isChecked();
    qv::decode::DecodeConfig& c = options.config;
    c.protocol = static_cast<Protocol>(protocol_->currentData().toInt());
    c.dataChannel = dataChannel_->currentData().toInt();
    c.clockChannel = clockChannel_->currentData().toInt();
    // The single hysteresis box serves both channels, while each keeps its own threshold.
    for (int k = 0; k < 2; ++k) c.levels[k] = {threshold_[k]->value(), hysteresis_->value()};
    c.uart.baudRate = baud_->value();
    c.uart.dataBits = dataBits_->value();
    c.uart.parity = static_cast<Parity>(parity_->currentData().toInt());
    // Undoes HalfBits: data 3 gives 1.5 stop bits.
    c.uart.stopBits = stopBits_->currentData().toInt() / 2.0;
    c.spi.clockPolarity = cpol_->currentData().toInt();
    c.spi.clockPhase = cpha_->currentData().toInt();
    c.spi.msbFirst = bitOrder_->currentData().toInt() == 1;
    c.spi.wordBits = wordBits_->value();
    return options;
}

void DecodePanel::SetOptions(const DecodeViewOptions& options) {
    // The blockers hold until the method returns. Without them every changed box would send
    // optionsChanged with a mix of new and old settings. A new spin box or check box set below
    // belongs in this list too.
    const QSignalBlocker blocks[] = {QSignalBlocker(on_),        QSignalBlocker(baud_),         QSignalBlocker(dataBits_),
                                     QSignalBlocker(wordBits_),  QSignalBlocker(threshold_[0]), QSignalBlocker(threshold_[1]),
                                     QSignalBlocker(hysteresis_)};
    const qv::decode::DecodeConfig& c = options.config;
    on_->setChecked(options.on);
    SelectData(protocol_, int(c.protocol));
    SelectData(dataChannel_, c.dataChannel);
    SelectData(clockChannel_, c.clockChannel);
    for (int k = 0; k < 2; ++k) threshold_[k]->setValue(c.levels[k].thresholdV);
    // One band for both channels in the panel: the first channel's.
    hysteresis_->setValue(c.levels[0].hysteresisV);
    baud_->setValue(c.uart.baudRate);
    dataBits_->setValue(c.uart.dataBits);
    SelectData(parity_, int(c.uart.parity));
    // 1.5 stop bits become 3, the data of the matching entry.
    SelectData(stopBits_, HalfBits(c.uart.stopBits));
    SelectData(cpol_, c.spi.clockPolarity);
    SelectData(cpha_, c.spi.clockPhase);
    SelectData(bitOrder_, c.spi.msbFirst ? 1 : 0);
    wordBits_->setValue(c.spi.wordBits);
    // With no change signal sent, the visible rows have to be brought in line with the new
    // protocol here.
    ShowProtocolRows();
}

// The table is filled only while it can be seen, and only when its items
// changed: a live frame decodes to the same items frame after frame.
void DecodePanel::ShowItems(const std::vector<DecodeTableRow>& rows, const QString& problem) {
    // rows_ is replaced even while the panel is hidden, because rows() and the CSV file are served
    // from it. The stale flag stays set until FillTable runs, however many updates come before
    // that.
    if (!SameRows(rows, rows_)) {
        rows_ = rows;
        tableStale_ = true;
    }
    if (isVisible()) FillTable();
    // Saving is offered only when there are items, whether or not the table has been filled yet.
    save_->setEnabled(!rows.empty());
    // A problem takes precedence over the other texts, and the off state over the count, so an
    // empty list while decoding is off does not read as a frame with zero items.
    if (!problem.isEmpty()) status_->setText(problem);
    else if (!on_->isChecked()) status_->setText(tr("Decoding is off"));
    else status_->setText(tr("%n item(s) in the frame", nullptr, static_cast<int>(rows.size())));
}

void DecodePanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Catches up with items that arrived while the panel was hidden; it returns at once if there
    // were none.
    FillTable();
}

void DecodePanel::FillTable() {
    if (!tableStale_) return;
    tableStale_ = false;
    // Shrinking deletes the surplus rows with their items; growing adds rows whose cells have no
    // item yet, which the null check below fills.
    table_->setRowCount(static_cast<int>(rows_.size()));
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        const DecodeTableRow& row = rows_[static_cast<std::size_t>(r)];
        // The order of these four follows the header labels: time, item, hex, text.
        const QString cells[] = {EngText(row.seconds, "s"), ItemWords(row.item),
                                 QString::fromStdString(row.hex), QString::fromStdString(row.text)};
        for (int c = 0; c < 4; ++c) {
            QTableWidgetItem* item = table_->item(r, c);
            // Existing cells are reused and only get new text, which spares building items for
            // each changed frame. The table owns an item once setItem has taken it.
            if (item == nullptr) {
                item = new QTableWidgetItem;
                table_->setItem(r, c, item);
            }
            item->setText(cells[c]);
        }
    }
}

}  // namespace qvscope
