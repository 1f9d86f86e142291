// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Every scope setting the window shows, one row each: the client setting
// (and through it the export) that sets it, whether each channel has its
// own, the codes it takes as choices or a range, its unit and how a code
// reads as a physical value, and where the read-back holds it. The controls
// are built from the rows, the read-backs shown and the settings listed for
// saving from them: a new setting is a new row.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "qv/client/scope_settings.h"
#include "setting_change.h"

// The core has no Qt: the window's catalogue tool reads the marks in the
// table's source file, and the window translates the texts.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace qvscope {

using qv::client::ScopeSettings;

enum class SettingGroup { kChannel, kHorizontal, kTrigger, kAcquisition };

enum class SettingControl {
    kSwitch,   // a check box: 0 off, 1 on
    kChoice,   // a list of codes
    kNumber,   // a spin box over low .. high
    kRunStop,  // a button that sends the opposite of what is read back
};

struct SettingChoice {
    int code;
    // English text, translated in the window (context "qvscope::ScopeControls");
    // nullptr: the code's physical value in the row's unit.
    const char* text;
};

struct ScopeSettingRow {
    ScopeSetting setting;
    const char* key;    // the control's object name (with the channel's number for a channel's)
    const char* label;  // English, translated in the window
    SettingGroup group;
    SettingControl control;
    std::vector<SettingChoice> choices;  // kChoice
    int low = 0;                         // kNumber
    int high = 0;
    const char* unit = "";  // of physical(code); "" for a plain code
    // What a code means in `unit` under the other settings (a position in
    // divisions, a level in volts of its channel); nullptr: the code itself.
    double (*physical)(int code, const ScopeSettings&, int channel) = nullptr;
    int (*read)(const ScopeSettings&, int channel) = nullptr;  // the code the read-back holds
    // kNumber: the nearest code to a value in `unit`; nullptr: the value rounded.
    int (*codeFor)(double value, const ScopeSettings&, int channel) = nullptr;
    // kNumber: a second reading of the code shown beside its box (the
    // offset a position means, the trigger's place in percent).
    double (*beside)(int code, const ScopeSettings&, int channel) = nullptr;
    const char* besideUnit = "";
    // kNumber: codes per arrow press. The instrument keeps positions and
    // levels on its 0..200 scale, 1.275 codes a step: a step of one code can
    // come back as the code before it, and the next press starts there again.
    int step = 1;

    bool PerChannel() const;
    double Physical(int code, const ScopeSettings& settings, int channel) const;
    // The code within low .. high nearest to `value` in `unit`.
    int CodeFor(double value, const ScopeSettings& settings, int channel) const;
    // The codes one step up goes (`step`, signed): the way the code goes for
    // a larger value in `unit`.
    int CodeStepUp(int code, const ScopeSettings& settings, int channel) const;
    // The key for one channel: "voltsDiv1"; the key itself for a setting of the scope.
    std::string KeyFor(int channel) const;
};

// In the order the controls are laid out; one row per ScopeSetting.
const std::vector<ScopeSettingRow>& ScopeSettingTable();
const ScopeSettingRow& RowOf(ScopeSetting setting);

// Every row's code in `settings`, under the row's key per channel: what the
// window saves and shows.
std::vector<std::pair<std::string, int>> SettingCodes(const ScopeSettings& settings);

// Sends one change through the client's set-and-verify rule; throws
// InstrumentError when the instrument does not keep it.
void SendSetting(const qv::client::Instrument& instrument, const SettingChange& change);

}  // namespace qvscope
