// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "usb_win_bus.h"

#include <map>
#include <mutex>

#include "qv/platform/usb_backends.h"
#include "usb_win_devices.h"
#include "usb_win_status.h"

namespace qv::platform {
namespace {

// Lists and opens USB interfaces through the system calls it is given, and picks for each opened
// device the road its driver service allows. Listing keeps the interfaces that fit the asked class
// and notes the service of each path. An open takes the service from those notes, or looks it up,
// opens the file and passes the handle to a device object that owns it from then on. The notes and
// the last listing problem share one mutex, which is not held during a system call.
bool CarriesInstrumentHardwareId(const std::string& path) {
    return path.find(kWinInstrumentHardwareId) != std::string::npos;
}

// Folds only A to Z, so the locale has no say. Both texts must end together: "winusb" equals
// "WinUSB", while "WinUSB2" stops at index 6 with one character left and does not.
bool EqualIgnoringAsciiCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return i == a.size() && b[i] == '\0';
}

class WindowsUsbBusImpl final : public UsbBus {
public:
    explicit WindowsUsbBusImpl(WindowsUsbCalls& calls) : calls_(calls) {}

    std::vector<UsbInterfaceInfo> ListInterfaces(UsbInterfaceClass cls) override {
        const bool instruments = cls == UsbInterfaceClass::Instrument;
        std::vector<WinListedInterface> listed;
        Win32Error error = 0;
        if (!calls_.ListPresentInterfaces(instruments ? kInstrumentInterfaceClass : kDfuInterfaceClass, listed,
                                          error)) {
            SetProblem(WinCallFailureText(calls_, "SetupDiGetClassDevs", error));
            return {};
        }
        // A listing that worked wipes the reason an earlier one left, so an empty result with no
        // reason means that nothing fitting is present.
        SetProblem({});
        std::vector<UsbInterfaceInfo> found;
        for (WinListedInterface& one : listed) {
            // DFU interfaces are taken on their class alone; only instruments must also carry the
            // hardware id.
            if (one.path.empty() || (instruments && !CarriesInstrumentHardwareId(one.path))) {
                continue;
            }
            // Must come before the moves below, which take the path's text away.
            RememberService(one.path, one.driverService);
            if (one.description.empty()) {
                one.description = instruments ? "instrument interface" : "DFU interface";
            }
            found.push_back({std::move(one.path), std::move(one.description)});
        }
        return found;
    }

    using UsbBus::Open;
    std::unique_ptr<UsbDevice> Open(const std::string& path, UsbOpenFailure* why) override {
        const std::string service = ServiceOf(path);
        Win32Error error = 0;
        const WinFileHandle file = calls_.OpenOverlapped(path, error);
        if (file == nullptr) {
            // The next open of this path then asks the system for its service again.
            ForgetService(path);
            return RefuseOpen(why, WinOpenStatus(error), WinCallFailureText(calls_, "CreateFile", error));
        }
        if (RoadOfDriverService(service) == WinUsbRoad::WinUsb) {
            return OpenWinUsb(file, why);
        }
        // The file road is for instruments only. No device object owns the handle yet, so it is
        // closed here before refusing.
        if (!CarriesInstrumentHardwareId(path)) {
            calls_.Close(file);
            return RefuseOpen(why, Status::OpenFailed,
                              "the interface is bound to the driver service \"" + service +
                                  "\", which carries no control transfers; bind it to WinUSB");
        }
        return MakeWinFileDevice(calls_, file);
    }

    std::string WhyUnreachable() const override {
        std::lock_guard<std::mutex> lock(mutex_);
        return problem_;
    }

private:
    // Takes over `file`: closed here when WinUSB refuses it, otherwise owned by the device
    // together with `usb`.
    std::unique_ptr<UsbDevice> OpenWinUsb(WinFileHandle file, UsbOpenFailure* why) {
        Win32Error error = 0;
        const WinUsbInterface usb = calls_.WinUsbInitialize(file, error);
        if (usb == nullptr) {
            calls_.Close(file);
            return RefuseOpen(why, WinOpenStatus(error), WinCallFailureText(calls_, "WinUsb_Initialize", error));
        }
        // A DFU interface has no bulk pipes; its device still serves endpoint 0.
        WinUsbPipes pipes;
        if (!calls_.WinUsbBulkPipes(usb, pipes)) {
            pipes = {};
        }
        return MakeWinUsbDevice(calls_, file, usb, pipes);
    }

    // The lock is dropped before the lookup, so two threads may both look up one path; each stores
    // what it found. A failed lookup is not stored and gives an empty name.
    std::string ServiceOf(const std::string& path) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (const auto it = services_.find(path); it != services_.end()) {
                return it->second;
            }
        }
        std::string service;
        if (calls_.DriverServiceOf(path, service)) {
            RememberService(path, service);
        }
        return service;
    }

    void RememberService(const std::string& path, const std::string& service) {
        std::lock_guard<std::mutex> lock(mutex_);
        services_[path] = service;
    }

    // A device that went away may come back at the same path bound to another driver.
    void ForgetService(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        services_.erase(path);
    }

    void SetProblem(std::string problem) {
        std::lock_guard<std::mutex> lock(mutex_);
        problem_ = std::move(problem);
    }

    // Not owned; must outlive the bus.
    WindowsUsbCalls& calls_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> services_;
    std::string problem_;
};

}  // namespace

// Any name other than WinUSB, an empty one included, means the instrument driver's road.
WinUsbRoad RoadOfDriverService(const std::string& driverService) {
    return EqualIgnoringAsciiCase(driverService, "WinUSB") ? WinUsbRoad::WinUsb : WinUsbRoad::InstrumentDriver;
}

std::unique_ptr<UsbBus> MakeWindowsUsbBus(WindowsUsbCalls& calls) { return std::make_unique<WindowsUsbBusImpl>(calls); }

#ifdef _WIN32
UsbBus& WindowsUsbBus() {
    // Never destroyed: a device still open in some slot at process exit must
    // not outlive the calls it makes.
    static WindowsUsbBusImpl* const bus = new WindowsUsbBusImpl(SystemWindowsUsbCalls());
    return *bus;
}
#endif

}  // namespace qv::platform
