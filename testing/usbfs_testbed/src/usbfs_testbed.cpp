// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/usbfs_testbed/usbfs_testbed.h"

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "qv/sim/dfu_arm_version.h"

namespace qv::usbfs {
namespace {

// The host program's one view of every device's IN endpoint.
constexpr sim::BusClient kHostClient = 1;

std::string HexText(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    char pair[3];
    for (std::uint8_t b : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", b);
        out += pair;
    }
    return out;
}

std::string NodeName(unsigned address) {
    char name[32];
    std::snprintf(name, sizeof name, "bus/usb/001/%03u", address);
    return name;
}

// Root opens any node whatever its mode; without these two capabilities in
// the calling thread's effective set it meets the mode like any user.
void SetFileAccessOverride(bool on) {
    if (::geteuid() != 0) return;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) return;
    const unsigned bits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    data[0].effective = on ? (data[0].effective | (bits & data[0].permitted)) : (data[0].effective & ~bits);
    ::syscall(SYS_capset, &header, data);
}

}  // namespace

bool UsbfsTestbed::Available() {
    const char* preload = std::getenv("LD_PRELOAD");
    return preload != nullptr && std::strstr(preload, "libumockdev-preload") != nullptr;
}

UsbfsTestbed::UsbfsTestbed() : testbed_(umockdev_testbed_new()) {
    gchar* root = umockdev_testbed_get_root_dir(testbed_);
    root_ = root;
    g_free(root);
    plugThread_ = std::thread([this] { PlugLoop(); });
}

UsbfsTestbed::~UsbfsTestbed() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    plugThread_.join();
    SetFileAccessOverride(true);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i]->plugged) DoUnplug(static_cast<int>(i));
    }
    g_object_unref(testbed_);
}

int UsbfsTestbed::AddDevice(std::shared_ptr<sim::VirtualUsbDevice> model, std::vector<std::uint8_t> descriptors,
                            bool plugged) {
    int number;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        number = static_cast<int>(slots_.size());
        auto slot = std::make_unique<Slot>();
        slot->usbfs = std::make_unique<UsbfsDevice>(model, kHostClient);
        slot->usbfs->SetOnFaultUnplug([this, number] { Post([this, number] { DoUnplug(number); }, false); });
        slot->descriptors = std::move(descriptors);
        slots_.push_back(std::move(slot));
    }
    model->SetSelfUnplug([this, number] { Post([this, number] { DoUnplug(number); }, false); });
    model->Unplugged();
    if (plugged) Plug(number);
    return number;
}

int UsbfsTestbed::AddInstrument(std::shared_ptr<sim::InstrumentHost> host, const InstrumentInterfaceShape& shape) {
    auto model = std::make_shared<sim::InstrumentUsbDevice>(std::move(host), shape);
    std::vector<std::uint8_t> descriptors = DescriptorsOf(*model);
    return AddDevice(std::move(model), std::move(descriptors));
}

int UsbfsTestbed::AddBootLoaderBehind(int instrument, std::shared_ptr<sim::InstrumentHost> host,
                                      sim::DfuBootloaderOptions options) {
    options.serial = host->With([](sim::Instrument& m) { return m.state().serial; });
    options.onLeave = [this, instrument, host](const sim::FlashModel& flash) {
        if (const auto version = sim::ArmVersionFromImage(flash)) {
            host->With([&](sim::Instrument& m) { m.state().armVersion = *version; });
        }
        Post([this, instrument] { DoPlug(instrument); }, false);
    };
    auto model = std::make_shared<sim::DfuBootloaderDevice>(std::move(options));
    std::vector<std::uint8_t> descriptors = DescriptorsOf(*model);
    if (descriptors.empty()) throw std::runtime_error("the boot loader model shows no descriptors");
    return AddDevice(std::move(model), std::move(descriptors), false);
}

void UsbfsTestbed::Unplug(int number) {
    Post([this, number] { DoUnplug(number); }, true);
}

void UsbfsTestbed::Plug(int number) {
    Post([this, number] { DoPlug(number); }, true);
}

void UsbfsTestbed::EnterDfuMode(int instrument, int bootLoader) {
    Post([this, instrument, bootLoader] {
        DoUnplug(instrument);
        DoPlug(bootLoader);
    }, true);
}

bool UsbfsTestbed::WaitPlugged(int number, bool plugged, unsigned waitMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(waitMs), [&] {
        return slots_.at(static_cast<std::size_t>(number))->plugged == plugged;
    });
}

bool UsbfsTestbed::IsPlugged(int number) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return slots_.at(static_cast<std::size_t>(number))->plugged;
}

UsbfsDevice& UsbfsTestbed::Device(int number) {
    std::lock_guard<std::mutex> lock(mutex_);
    return *slots_.at(static_cast<std::size_t>(number))->usbfs;
}

void UsbfsTestbed::RefuseOpen(int number, bool refuse) {
    std::lock_guard<std::mutex> lock(mutex_);
    Slot& slot = *slots_.at(static_cast<std::size_t>(number));
    slot.refuseOpen = refuse;
    ApplyOpenRefusal(slot);
    SetFileAccessOverride(!refuse);
}

void UsbfsTestbed::ApplyOpenRefusal(Slot& slot) {
    if (slot.node.empty()) return;
    ::chmod((root_ + "/dev/" + slot.node).c_str(), slot.refuseOpen ? 0 : 0666);
}

UsbfsCounts UsbfsTestbed::Counts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    UsbfsCounts total;
    for (const auto& slot : slots_) total += slot->usbfs->Counts();
    return total;
}

void UsbfsTestbed::ResetCounts() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& slot : slots_) slot->usbfs->ResetCounts();
}

void UsbfsTestbed::DoPlug(int number) {
    std::unique_lock<std::mutex> lock(mutex_);
    Slot& slot = *slots_.at(static_cast<std::size_t>(number));
    lock.unlock();
    if (slot.plugged) DoUnplug(number);
    lock.lock();
    slot.address = nextAddress_++;
    slot.node = NodeName(slot.address);
    const std::string port = std::to_string(number + 1);
    const std::string devname = "/dev/" + slot.node;
    char devnum[8];
    std::snprintf(devnum, sizeof devnum, "%03u", slot.address);
    const std::string record = "P: /devices/pci0000:00/0000:00:14.0/usb1/1-" + port + "\n" +
                               "N: " + slot.node + "\n"
                               "E: SUBSYSTEM=usb\n"
                               "E: DEVTYPE=usb_device\n"
                               "E: DRIVER=usb\n"
                               "E: BUSNUM=001\n"
                               "E: DEVNUM=" + devnum + "\n"
                               "E: DEVNAME=" + devname + "\n"
                               "A: busnum=1\\n\n"
                               "A: devnum=" + std::to_string(slot.address) + "\\n\n"
                               "A: speed=12\\n\n"
                               "A: bConfigurationValue=1\\n\n"
                               "H: descriptors=" + HexText(slot.descriptors) + "\n";
    lock.unlock();
    slot.usbfs->model().Unplugged();
    slot.usbfs->model().Plugged();
    slot.usbfs->Plugged();
    GError* error = nullptr;
    // The handler first, so that an open on the add event already reaches it.
    // On this thread a failure can only be told: the device then never shows up.
    if (!umockdev_testbed_attach_ioctl(testbed_, devname.c_str(), slot.usbfs->handler(), &error) ||
        !umockdev_testbed_add_from_string(testbed_, record.c_str(), &error)) {
        std::fprintf(stderr, "usbfs test bed: umockdev cannot add %s: %s\n", devname.c_str(),
                     error != nullptr ? error->message : "unknown");
        g_clear_error(&error);
        return;
    }
    lock.lock();
    slot.sysPath = "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-" + port;
    slot.plugged = true;
    ApplyOpenRefusal(slot);
    lock.unlock();
    changed_.notify_all();
}

void UsbfsTestbed::DoUnplug(int number) {
    std::unique_lock<std::mutex> lock(mutex_);
    Slot& slot = *slots_.at(static_cast<std::size_t>(number));
    if (!slot.plugged) return;
    const std::string sysPath = slot.sysPath;
    const std::string devname = "/dev/" + slot.node;
    lock.unlock();
    slot.usbfs->Unplugged();
    slot.usbfs->model().Unplugged();
    umockdev_testbed_uevent(testbed_, sysPath.c_str(), "remove");
    umockdev_testbed_remove_device(testbed_, sysPath.c_str());
    umockdev_testbed_detach_ioctl(testbed_, devname.c_str(), nullptr);
    // Only now, so that a waiter never looks at a bus that still lists the device.
    lock.lock();
    slot.plugged = false;
    lock.unlock();
    changed_.notify_all();
}

void UsbfsTestbed::Post(std::function<void()> work, bool wait) {
    std::unique_lock<std::mutex> lock(mutex_);
    work_.push_back(std::move(work));
    const std::uint64_t ticket = ++posted_;
    changed_.notify_all();
    if (wait) changed_.wait(lock, [&] { return finished_ >= ticket; });
}

void UsbfsTestbed::PlugLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !work_.empty(); });
        if (work_.empty()) return;
        auto work = std::move(work_.front());
        work_.pop_front();
        lock.unlock();
        work();
        lock.lock();
        ++finished_;
        changed_.notify_all();
    }
}

}  // namespace qv::usbfs
