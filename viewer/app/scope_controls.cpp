// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "scope_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "client_texts.h"
#include "code_spin_box.h"
#include "panel_helpers.h"
#include "qv/client/errors.h"

namespace qvscope {
namespace {

// Builds a control for each row of the setting table, turns the user's actions into change
// requests and puts the settings read back on the controls. Request lets pending_ decide whether a
// value needs sending and emits changeRequested; the sender answers through MarkSent. ShowSettings
// takes each read-back, asks pending_ which code each control should show, gathers these in shown_
// and then redraws every control from it. The widgets' lambdas keep references to table rows, so
// the table must outlive the panel.
void ShowChecked(QCheckBox* box, bool on) {
    // toggled fires on setChecked too; unblocked, showing a read-back would come back as a
    // Request.
    const QSignalBlocker block(box);
    box->setChecked(on);
}

using qv::client::ScopeSettings;

constexpr const char* kDivisions = "div";  // the position row's unit

// A choice without a fixed text is read as a physical value in the row's unit, which can depend on
// other settings; a fixed text goes through SettingText.
QString ChoiceText(const ScopeSettingRow& row, const SettingChoice& choice, const ScopeSettings& shown, int channel) {
    if (choice.text == nullptr) return EngText(row.Physical(choice.code, shown, channel), row.unit);
    return SettingText(choice.text);
}

// Choices read in physical values follow the other settings (volts/div the
// probe). `labelledFor`: the first choice's value the texts were made for.
void LabelChoices(QComboBox* box, const ScopeSettingRow& row, const ScopeSettings& shown, int channel,
                  double& labelledFor) {
    // The first choice's value stands for the whole list: if it goes from 0.01 to 0.1, all the
    // texts are made anew, and if it is unchanged none is touched. The test is exact equality, and
    // labelledFor starts at -1, so a list whose first value is positive is labelled on its first
    // showing.
    const double first = row.Physical(row.choices.front().code, shown, channel);
    if (first == labelledFor) return;
    labelledFor = first;
    // Item i is choice i because BuildWidget adds the items in the order of row.choices; adding or
    // sorting items elsewhere would mislabel them.
    for (int i = 0; i < box->count() && i < static_cast<int>(row.choices.size()); ++i) {
        const QString text = ChoiceText(row, row.choices[i], shown, channel);
        if (box->itemText(i) != text) box->setItemText(i, text);
    }
}

QString ReadingText(double value, const char* unit) {
    if (std::string_view(unit) == kDivisions) return QString("%1 %2").arg(value, 0, 'f', 2).arg(ScopeControls::tr("div"));
    if (std::string_view(unit) == "%") return QString("%1 %").arg(value, 0, 'f', 0);
    return EngText(value, unit);
}

// A typed value in the row's unit ("1.5", "-200 mV", "2us"), as its nearest code.
std::optional<int> TypedCode(const ScopeSettingRow& row, const ScopeSettings& shown, int channel, const QString& typed) {
    QString number = typed;
    number.remove(' ');
    if (std::string_view(row.unit) == kDivisions) {
        // Both the translated word and the plain "div" are accepted. "1.5 div" has lost its space
        // by now and is cut from "1.5div" to "1.5", as ParseEngineering gets the number without
        // this unit.
        for (const QString& word : {ScopeControls::tr("div"), QString(kDivisions)}) {
            if (number.endsWith(word)) number.chop(word.size());
        }
    }
    try {
        const double value = qv::client::ParseEngineering(number.toStdString(), row.unit, row.label);
        return row.CodeFor(value, shown, channel);
    } catch (const qv::client::RequestError&) {
        // Text that cannot be parsed becomes "no code" instead of an exception out of the spin
        // box's lambda.
        return std::nullopt;
    }
}

// The lambdas hold their own copy of the settings, so a reading stays consistent after shown_
// moves on, but only a reference to the row. The last member is the step from the present code, so
// it has to be made anew for each code shown.
CodeSpinBox::Reading ReadingOf(const ScopeSettingRow& row, const ScopeSettings& shown, int channel, int code) {
    return CodeSpinBox::Reading{
        [&row, shown, channel](int c) { return ReadingText(row.Physical(c, shown, channel), row.unit); },
        [&row, shown, channel](const QString& typed) { return TypedCode(row, shown, channel, typed); },
        row.CodeStepUp(code, shown, channel)};
}

}  // namespace

// The channel index counts from 0 while the titles count from 1. The order of these calls is also
// the order of controls_, and so the order in which ShowSettings gathers the codes.
ScopeControls::ScopeControls(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildGroup(SettingGroup::kChannel, 0, tr("Channel %1").arg(1)));
    layout->addWidget(BuildGroup(SettingGroup::kChannel, 1, tr("Channel %1").arg(2)));
    layout->addWidget(BuildGroup(SettingGroup::kHorizontal, 0, tr("Horizontal")));
    layout->addWidget(BuildGroup(SettingGroup::kTrigger, 0, tr("Trigger")));
    layout->addWidget(BuildGroup(SettingGroup::kAcquisition, 0, tr("Acquisition")));
    layout->addStretch();
}

// Changes neither shown_ nor the widget; the panel's state moves on with the next ShowSettings.
void ScopeControls::Request(const ScopeSettingRow& row, int channel, int value) {
    const SettingChange change{row.setting, channel, value};
    if (pending_.NeedsSending(change)) emit changeRequested(change);
}

// With readBack_ gone, Asked returns nothing until ShowSettings runs again.
void ScopeControls::ForgetPending() {
    pending_.Clear();
    readBack_.reset();
}

std::optional<ScopeSettings> ScopeControls::Asked() const {
    if (!readBack_) return std::nullopt;
    return pending_.Asked(*readBack_);
}

void ScopeControls::MarkSent(const SettingChange& change, std::uint64_t number) { pending_.Sent(change, number); }

QWidget* ScopeControls::BuildGroup(SettingGroup group, int channel, const QString& title) {
    auto* box = new QGroupBox(title, this);
    auto* layout = new QVBoxLayout(box);
    auto* form = new QFormLayout;
    for (const ScopeSettingRow& row : ScopeSettingTable()) {
        if (row.group != group) continue;
        Control control{&row, channel};
        // Has to come before the run/stop branch below, since it creates runStop_, which
        // BuildAcquisitionButtons then moves into its own row.
        QWidget* built = BuildControl(control, box);
        if (row.control == SettingControl::kRunStop) {
            layout->addWidget(BuildAcquisitionButtons(box));
        } else if (row.control == SettingControl::kSwitch) {
            // A switch carries its label in the check box itself, so it gets no separate one.
            form->addRow(built);
        } else {
            form->addRow(SettingText(row.label), built);
        }
        // Stored by value, so only after BuildControl has filled in the widget pointers.
        controls_.push_back(control);
    }
    layout->addLayout(form);
    return box;
}

// Returns the widget to lay out, which is not always control.widget: a number with a second
// reading comes wrapped in a pair, while control.widget stays the spin box that Show casts and
// updates.
QWidget* ScopeControls::BuildControl(Control& control, QWidget* parent) {
    const ScopeSettingRow& row = *control.row;
    const int channel = control.channel;
    const QString name = QString::fromStdString(row.KeyFor(channel));
    control.widget = BuildWidget(row, channel, name, parent);
    if (row.control != SettingControl::kNumber || row.beside == nullptr) return control.widget;
    // A number with its second reading beside it.
    auto* pair = new QWidget(parent);
    auto* layout = new QHBoxLayout(pair);
    layout->setContentsMargins(0, 0, 0, 0);
    control.widget->setParent(pair);
    QLabel* beside = control.beside = new QLabel(pair);
    beside->setObjectName(name + "Beside");
    // Updates the second reading as soon as a code is chosen, without waiting for a read-back. It
    // reads shown_ at that moment, not as it was when the control was built.
    connect(static_cast<CodeSpinBox*>(control.widget), &CodeSpinBox::codeChosen, beside,
            [this, &row, channel, beside](int code) {
                beside->setText(ReadingText(row.beside(code, shown_, channel), row.besideUnit));
            });
    layout->addWidget(control.widget, 1);
    layout->addWidget(beside);
    return pair;
}

QWidget* ScopeControls::BuildWidget(const ScopeSettingRow& row, int channel, const QString& name, QWidget* parent) {
    switch (row.control) {
        case SettingControl::kSwitch: {
            auto* box = new QCheckBox(SettingText(row.label), parent);
            box->setObjectName(name);
            // toggled would also report changes made by code, so read-backs must go through
            // ShowChecked.
            connect(box, &QCheckBox::toggled, this, [this, &row, channel](bool on) { Request(row, channel, on ? 1 : 0); });
            return box;
        }
        case SettingControl::kChoice: {
            auto* box = new QComboBox(parent);
            box->setObjectName(name);
            for (const SettingChoice& choice : row.choices) {
                // These texts come from shown_ before any read-back; Show relabels rows with
                // physical values later. The item's data is the code that gets sent.
                box->addItem(ChoiceText(row, choice, shown_, channel), choice.code);
            }
            connect(box, &QComboBox::activated, this,
                    [this, &row, channel, box](int) { Request(row, channel, box->currentData().toInt()); });
            return box;
        }
        case SettingControl::kNumber: {
            auto* box = new CodeSpinBox(row.low, row.high, parent);
            box->setObjectName(name);
            connect(box, &CodeSpinBox::codeChosen, this, [this, &row, channel](int code) { Request(row, channel, code); });
            return box;
        }
        case SettingControl::kRunStop: {
            runStop_ = new QPushButton(tr("Stop"), parent);
            runStop_->setObjectName(name);
            // Asks for the opposite of running_: 0 while running, 1 while stopped. Only
            // ShowSettings updates running_, so two clicks before it runs ask for the same value.
            connect(runStop_, &QPushButton::clicked, this, [this, &row] { Request(row, 0, running_ ? 0 : 1); });
            return runStop_;
        }
    }
    return nullptr;
}

QWidget* ScopeControls::BuildAcquisitionButtons(QWidget* parent) {
    auto* buttons = new QWidget(parent);
    auto* layout = new QHBoxLayout(buttons);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* single = new QPushButton(tr("Single"), buttons);
    auto* autoset = new QPushButton(tr("Autoset"), buttons);
    // Needs the button BuildWidget has made; without a run/stop row built first this would
    // dereference null.
    runStop_->setParent(buttons);
    layout->addWidget(runStop_);
    layout->addWidget(single);
    layout->addWidget(autoset);
    connect(single, &QPushButton::clicked, this, &ScopeControls::singleRequested);
    connect(autoset, &QPushButton::clicked, this, &ScopeControls::autosetRequested);
    return buttons;
}

// The casts rely on BuildWidget having made the widget kind that belongs to row.control. Run/stop
// does nothing here, as ShowSettings sets its text.
void ScopeControls::Show(Control& control, int code, const ScopeSettings& shown) {
    const ScopeSettingRow& row = *control.row;
    switch (row.control) {
        case SettingControl::kSwitch: ShowChecked(static_cast<QCheckBox*>(control.widget), code != 0); break;
        case SettingControl::kChoice: {
            auto* box = static_cast<QComboBox*>(control.widget);
            // Relabels before selecting, with the merged settings, so the texts match what the
            // other controls show.
            if (row.physical != nullptr) LabelChoices(box, row, shown, control.channel, control.labelledFor);
            SelectData(box, code);
            break;
        }
        case SettingControl::kNumber:
            static_cast<CodeSpinBox*>(control.widget)->Show(code, ReadingOf(row, shown, control.channel, code));
            if (control.beside != nullptr) {
                control.beside->setText(ReadingText(row.beside(code, shown, control.channel), row.besideUnit));
            }
            break;
        case SettingControl::kRunStop: break;
    }
}

void ScopeControls::ShowSettings(const ScopeSettings& settings, std::uint64_t changesRead) {
    readBack_ = settings;
    // What every control shows first, so that a value read through another
    // (a level in volts of its channel) reads through what that one shows.
    std::vector<int> codes;
    codes.reserve(controls_.size());
    shown_ = settings;
    for (const Control& control : controls_) {
        const SettingKey key{control.row->setting, control.channel};
        // The read-back comes from settings, not from the half-merged shown_, so a value already
        // merged cannot pass for one the instrument reported.
        codes.push_back(pending_.Shown(key, control.row->read(settings, control.channel), changesRead));
        qv::client::StoreScopeSetting(shown_, key.setting, key.channel, codes.back());
    }
    // Taken from the merged settings, so a run or stop that pending_ still shows as asked for
    // turns the button's text and its next request.
    running_ = shown_.running;
    // A second loop, because a reading may depend on a control later in the list; drawing inside
    // the first loop would use codes not yet merged.
    for (std::size_t i = 0; i < controls_.size(); ++i) Show(controls_[i], codes[i], shown_);
    runStop_->setText(running_ ? tr("Stop") : tr("Run"));
}

}  // namespace qvscope
