// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Doubles for what the main dialog is built from, and helpers that let a test
// run the event loop until something has happened or answer a modal dialog
// from inside its own event loop.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../shell.h"
#include "qv/updater/dfu_programmer.h"
#include "qv/updater/instrument.h"
#include "qv/updater/update_service.h"
#include "qv/updater/workflow_clock.h"
#include "window/window_context.h"

namespace qv::updater::testing {

// An instrument in normal mode at slot 0 whose versions equal those of the
// local files the tests place (ARM 2020010101, FPGA 5). With `Hold`, its next
// connection attempt waits until `Release`, which keeps the worker in the
// middle of a step for as long as a test needs.
class FakeInstrument : public Instrument {
public:
    void Hold()
    {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void Release()
    {
        std::lock_guard lock(mutex_);
        held_ = false;
        changed_.notify_all();
    }
    // True once a connection attempt is waiting in Hold.
    bool Waiting()
    {
        std::lock_guard lock(mutex_);
        return waiting_;
    }

    std::int16_t DeviceConnect(std::uint16_t slot) override
    {
        std::unique_lock lock(mutex_);
        waiting_ = held_;
        changed_.wait(lock, [this] { return !held_; });
        waiting_ = false;
        return slot == 0 ? 1 : 0;
    }
    std::int16_t IsAutomotive(std::uint16_t) override { return 0; }
    std::int32_t GetArmVersion(std::uint16_t, char* text) override
    {
        std::strcpy(text, "2020010101");
        return 1;
    }
    std::int16_t GetFpgaVersion(std::uint16_t, std::int16_t* version) override
    {
        *version = 5;
        return 1;
    }
    std::int16_t UpdateFpga(std::uint16_t, const std::uint8_t*, std::uint32_t) override { return 1; }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool waiting_ = false;
};

// The tests run on local files; a service that is asked anything fails.
class OfflineService : public UpdateService {
public:
    bool IsServiceReachable(const std::string&) override { return false; }
    GetResult Get(const std::string&, std::string& reply) override
    {
        reply.clear();
        return GetResult::Failed;
    }
    bool Download(const std::string&, const std::string&) override { return false; }
};

class NoDfuDevice : public DfuProgrammer {
public:
    int CountDfuDevices(UpdateLog&) override { return 0; }
    bool UpgradeArmFirmware(const std::string&, UpdateLog&) override { return false; }
    void LeaveDfuMode(UpdateLog&) override {}
};

// Pauses last a thousandth of the time asked: whole runs take milliseconds,
// yet a batch run cannot outpace the window by orders of magnitude (the real
// pauses keep it to a few lines a second). Every line is stamped 12:34:56.
class FastClock : public WorkflowClock {
public:
    void Pause(std::uint32_t ms) override { std::this_thread::sleep_for(std::chrono::microseconds(ms)); }
    TimeOfDay Now() override { return {12, 34, 56}; }
};

// Records what the window asks of the desktop (user-interface thread only).
class RecordingShell : public Shell {
public:
    struct Started {
        std::string program;
        std::vector<std::string> arguments;
    };

    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments) override
    {
        started.push_back({program, arguments});
        return startSucceeds;
    }
    bool OpenDocument(const std::string& path) override
    {
        opened.push_back(path);
        return true;
    }
    bool HasProgram(const std::string& program) override { return program == "pkexec" && hasPkexec; }

    bool hasPkexec = true;
    bool startSucceeds = true;
    std::vector<Started> started;
    std::vector<std::string> opened;
};

// The doubles and two folders: the firmware folder (empty unless a test puts
// files there) and the install folder of the driver and the rescue texts.
struct WindowPeers {
    FakeInstrument instrument;
    OfflineService service;
    NoDfuDevice dfu;
    FastClock clock;
    RecordingShell shell;
    QTemporaryDir firmwareDir;
    QTemporaryDir installDir;

    WindowContext Context(const UpdaterOptions& options = {})
    {
        return WindowContext{instrument,
                             service,
                             dfu,
                             clock,
                             shell,
                             WorkflowSettings{firmwareDir.path().toStdString(), "https://update.invalid",
                                              "http://update.invalid"},
                             options,
                             installDir.path().toStdString()};
    }
};

// Runs the event loop until `condition` holds, at most `timeoutMs`.
inline bool ProcessEventsUntil(const std::function<bool()>& condition, int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// Once a modal dialog of type T is up, hands it to `answer`, from inside the
// dialog's own event loop (code that waits in exec() cannot act otherwise).
// Destroying the returned watcher stops the watch.
template <typename T>
std::unique_ptr<QTimer> AnswerNextModal(std::function<void(T*)> answer)
{
    auto poll = std::make_unique<QTimer>();
    QTimer* timer = poll.get();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            answer(dialog);
        }
    });
    timer->start(5);
    return poll;
}

}  // namespace qv::updater::testing
