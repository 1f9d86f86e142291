// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The updater's command line, parsed: what the window's option boxes start
// with, or what a headless run uses.
#pragma once

#include <optional>
#include <string>

#include "qv/updater/language.h"
#include "qv/updater/workflow_view.h"

namespace qv::updater {

struct UpdaterOptions {
    bool cli = false;         // --cli: the workflow headless, Start pressed at once
    bool localFiles = false;  // --local
    bool batchMode = false;   // --batch
    bool forceArm = false;    // --force-arm
    bool forceFpga = false;   // --force-fpga
    bool echoLog = false;     // --echo-log: the window's log lines on standard output too
    Language language = Language::English;     // --lang en|zh
    std::optional<DeviceTypeAnswer> deviceType;  // --device-type A|B
    std::string firmwareDir;  // --firmware-dir; empty: the folder of the executable
    std::string serviceUrl;   // --service-url; empty: the built-in default
    std::string probeUrl;     // --probe-url; empty: the built-in default
    std::string caFile;       // --ca-file
    std::string screenshot;   // --screenshot FILE: render the window, exit
};

}  // namespace qv::updater
