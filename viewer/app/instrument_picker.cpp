// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "instrument_picker.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <QVHardDll.h>

#include "client_texts.h"
#include "qv/client/errors.h"
#include "qv/client/identity.h"

namespace qvscope {

// Surrounding spaces are dropped before the address is resolved. A std::exception from there
// becomes the text in `error` and an empty result; on success `error` is left as it was. The 0
// only fills the slot's place, since a target with an address is a TCP one.
std::optional<InstrumentTarget> TcpTargetOf(const QString& text, QString& error) {
    try {
        return InstrumentTarget{qv::client::ResolveTcpTarget(text.trimmed().toStdString()), 0};
    } catch (const std::exception& e) {
        error = RefusalText(RefusalOf(e));
        return std::nullopt;
    }
}

InstrumentPicker::InstrumentPicker(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Open instrument"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Instruments on USB:"), this));
    list_ = new QListWidget(this);
    layout->addWidget(list_);
    auto* search = new QPushButton(tr("Search again"), this);
    layout->addWidget(search);
    auto* tcpRow = new QHBoxLayout;
    tcpRow->addWidget(new QLabel(tr("Or over TCP (HOST:PORT):"), this));
    tcp_ = new QLineEdit(this);
    tcp_->setPlaceholderText("192.168.1.20:5025");
    tcpRow->addWidget(tcp_);
    layout->addLayout(tcpRow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(search, &QPushButton::clicked, this, &InstrumentPicker::Search);
    connect(buttons, &QDialogButtonBox::accepted, this, &InstrumentPicker::Accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, &InstrumentPicker::Accept);
    resize(560, 360);
    // Runs before the constructor returns, so the dialog first appears with its list filled. It
    // needs list_ to exist already.
    Search();
}

// The library hands successive USB slots the successive instruments: the
// search ends at the first slot that finds none.
void InstrumentPicker::Search() {
    // Override cursors stack, so this one needs its restore at the end. A std::exception from a
    // slot is caught inside the loop and cannot skip it.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    list_->clear();
    for (int slot = 0; slot < QV_SLOT_COUNT; ++slot) {
        try {
            // The instrument is held for one pass of the loop only; the list keeps just its slot
            // number.
            const std::optional<qv::client::Instrument> instrument = qv::client::Instrument::NextOnUsb(slot);
            if (!instrument) break;
            const qv::client::Identity id = qv::client::ReadIdentity(*instrument);
            auto* item = new QListWidgetItem(tr("Slot %1: %2, serial %3, ARM %4, FPGA %5")
                                                 .arg(slot)
                                                 .arg(QString::fromStdString(id.name), QString::fromStdString(id.serial),
                                                      QString::fromStdString(id.armVersion))
                                                 .arg(id.fpgaVersion));
            // Only rows of real instruments carry a slot here. Accept tells them from the message
            // rows by it.
            item->setData(Qt::UserRole, slot);
            list_->addItem(item);
        } catch (const std::exception& error) {
            // A slot that fails gets a row with the reason but no slot data, and ends the search.
            // That row also keeps the "none found" text away.
            list_->addItem(tr("Slot %1: %2").arg(slot).arg(RefusalText(RefusalOf(error))));
            break;
        }
    }
    if (list_->count() == 0) list_->addItem(tr("No instrument found on USB"));
    QGuiApplication::restoreOverrideCursor();
}

void InstrumentPicker::Accept() {
    // A typed address goes before the list's selection, also when a row is double-clicked.
    if (!tcp_->text().trimmed().isEmpty()) {
        QString error;
        chosen_ = TcpTargetOf(tcp_->text(), error);
        // Returning without accept() keeps the dialog open, so the address can be corrected.
        if (!chosen_) {
            QMessageBox::warning(this, tr("Open instrument"), error);
            return;
        }
        accept();
        return;
    }
    const QListWidgetItem* item = list_->currentItem();
    // With no row selected, or a message row, nothing happens and the dialog stays.
    if (item == nullptr || !item->data(Qt::UserRole).isValid()) return;
    // The empty address marks a USB target: the row of slot 1 gives {nullopt, 1}.
    chosen_ = InstrumentTarget{std::nullopt, item->data(Qt::UserRole).toInt()};
    accept();
}

}  // namespace qvscope
