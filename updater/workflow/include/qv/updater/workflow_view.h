// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// What the workflow needs of its window (or of the command line standing in
// for one). Called on the worker thread: an implementation that owns widgets
// must hand each call to its user-interface thread.
#pragma once

#include "qv/updater/update_log.h"

namespace qv::updater {

// The four option boxes the workflow reads (the Rescue box is never read).
struct OptionBoxes {
    bool batchMode = false;
    bool localFiles = false;
    bool forceArm = false;
    bool forceFpga = false;
};

// The answer to the device-type question asked for an instrument met in DFU
// mode: Device_A is a Normal instrument, Device_B an automotive one.
enum class DeviceTypeAnswer { DeviceA, DeviceB, NotAnswered };

// Why the worker went back to waiting for Start.
enum class PauseReason { Finished, Halted };

class WorkflowView : public LogSink {
public:
    // The option boxes as they are checked now.
    virtual OptionBoxes Options() = 0;
    // Enables or disables the five option boxes (Force update Arm, Force
    // update FPGA, Batch mode, Local files, Rescue, in this order).
    virtual void EnableOptions(bool enabled) = 0;
    virtual void EnableStart(bool enabled) = 0;
    // Asks which kind of instrument waits in DFU mode; blocks until answered.
    // NotAnswered when the question was closed without OK (it is asked again
    // on the next round) or cannot be asked at all.
    virtual DeviceTypeAnswer AskDeviceType() = 0;
    // The worker has gone back to waiting for Start: after "Upgrade completed"
    // without a batch continuation, or after a halt.
    virtual void WorkflowPaused(PauseReason reason) = 0;
};

}  // namespace qv::updater
