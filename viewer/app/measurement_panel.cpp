// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "measurement_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "chip_choice_button.h"
#include "client_texts.h"
#include "panel_helpers.h"
#include "scope_painter.h"

namespace qvscope {
namespace {

// The widest value a cell shows: four digits, a sign, a prefix and a unit.
constexpr const char* kWidestValue = "-888.8 mHz";
// A cell's margins either side of its text.
constexpr int kCellPadding = 12;

}  // namespace

// Measured in the table's own font, so table_ must exist before this is called. The padding is
// added once, for both sides together: a text 70 pixels wide gives a column of 82.
int MeasurementPanel::ValueColumnWidth() const {
    return table_->fontMetrics().horizontalAdvance(kWidestValue) + kCellPadding;
}

MeasurementPanel::MeasurementPanel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    const auto& items = qv::client::MeasurementItems();
    // One row for each measurement in the order of MeasurementItems, one column for each channel.
    // ShowFrame relies on this order: row r shows entry r of the channel's measurements.
    table_ = new QTableWidget(qv::client::kMeasurementCount, 2, this);
    table_->setObjectName("measurements");
    table_->setHorizontalHeaderLabels({"CH1", "CH2"});
    QStringList names;
    for (const auto& item : items) names << MeasurementName(item.id);
    table_->setVerticalHeaderLabels(names);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // A value on one line, whole: a column is never narrower than the widest
    // value (the table scrolls sideways first).
    table_->setWordWrap(false);
    table_->horizontalHeader()->setMinimumSectionSize(ValueColumnWidth());
    for (int r = 0; r < qv::client::kMeasurementCount; ++r) {
        // Every cell gets its item here, because a QTableWidget returns null for a cell never set
        // and ShowFrame writes to the items without a check.
        for (int c = 0; c < 2; ++c) table_->setItem(r, c, new QTableWidgetItem("--"));
    }
    layout->addWidget(table_);
    chipChoice_ = new ChipChoiceButton(this);
    layout->addWidget(chipChoice_);

    auto* cursors = new QGroupBox(tr("Cursors"), this);
    auto* cursorLayout = new QVBoxLayout(cursors);
    auto* switches = new QHBoxLayout;
    timeCursors_ = new QCheckBox(tr("Time"), cursors);
    voltCursors_ = new QCheckBox(tr("Voltage"), cursors);
    cursorChannel_ = new QComboBox(cursors);
    // The data is the channel's number counted from 1, the one cursorsToggled sends and
    // SetCursorSwitches looks for; the table's columns count from 0.
    cursorChannel_->addItem("CH1", 1);
    cursorChannel_->addItem("CH2", 2);
    switches->addWidget(timeCursors_);
    switches->addWidget(voltCursors_);
    switches->addWidget(cursorChannel_);
    readout_ = new QLabel(cursors);
    readout_->setObjectName("cursorReadout");
    readout_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cursorLayout->addLayout(switches);
    cursorLayout->addWidget(readout_);
    layout->addWidget(cursors);
    // Whichever switch changes, the state of all three is sent, so a receiver needs no memory of
    // the earlier state.
    const auto toggled = [this] {
        emit cursorsToggled(timeCursors_->isChecked(), voltCursors_->isChecked(), cursorChannel_->currentData().toInt());
    };
    connect(timeCursors_, &QCheckBox::toggled, this, toggled);
    connect(voltCursors_, &QCheckBox::toggled, this, toggled);
    // activated comes only from the user's choice, while a check box's toggled also follows
    // setChecked; that is why SetCursorSwitches blocks the check boxes and not this list.
    connect(cursorChannel_, &QComboBox::activated, this, toggled);
}

// A clipped signal gives plausible but wrong values: its column says so.
void MeasurementPanel::ShowFrame(const ShownFrame& frame) {
    const auto& items = qv::client::MeasurementItems();
    for (int c = 0; c < 2; ++c) {
        const QString channel = QString("CH%1").arg(c + 1);
        table_->horizontalHeaderItem(c)->setText(frame.clipped[c] ? tr("%1 clipped").arg(channel) : channel);
        // An empty brush takes the red away again, so the header returns to the style's own colour
        // once the channel is no longer clipped.
        table_->horizontalHeaderItem(c)->setForeground(frame.clipped[c] ? QBrush(Qt::red) : QBrush());
        for (int r = 0; r < qv::client::kMeasurementCount; ++r) {
            QString text = "--";
            // A channel without measurements in this frame gets "--" in all its rows, so no value
            // of an earlier frame stays behind.
            if (frame.measurements[c]) text = MeasurementValueText(items[r].id, (*frame.measurements[c])[r]);
            table_->item(r, c)->setText(text);
        }
    }
}

// The blockers last until the end of the method. Without them the first setChecked could emit
// cursorsToggled with the new time switch but the old voltage switch and channel.
void MeasurementPanel::SetCursorSwitches(bool time, bool volts, int channel) {
    const QSignalBlocker blockTime(timeCursors_);
    const QSignalBlocker blockVolts(voltCursors_);
    timeCursors_->setChecked(time);
    voltCursors_->setChecked(volts);
    SelectData(cursorChannel_, channel);
}

// Only the table is greyed: its last values stay readable, and the cursor switches and readout
// below it stay in use.
void MeasurementPanel::ShowStale(bool stale) { table_->setEnabled(!stale); }

void MeasurementPanel::ShowCursors(const Cursors& cursors, int channel) {
    readout_->setText(CursorReadoutLines(cursors, channel).join('\n'));
}

}  // namespace qvscope
