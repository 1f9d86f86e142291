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
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "qv/sim/dfu_arm_version.h"
#include "qv/usbfs_testbed/sysfs_usb_records.h"

namespace qv::usbfs {
namespace {

// The host program's one view of every device's IN endpoint.
constexpr sim::BusClient kHostClient = 1;
// DoPlug hangs each device below this path by its port, so slot 0 sits at ".../usb1/1-1".
const std::string kRootHubPath = std::string(kHostControllerPath) + "/usb1";
constexpr unsigned kRootHubAddress = 1;
constexpr unsigned kRootHubSpeedMbps = 480;
// Every simulated device is a full-speed one.
constexpr unsigned kDeviceSpeedMbps = 12;

// Pads the address to three digits, so 3 gives "bus/usb/001/003". The name is relative, and
// callers put "/dev/" in front.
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
    // Switching on takes just what the permitted set holds, since the kernel refuses an effective
    // bit outside it. Switching off leaves the permitted set alone, which lets a later call switch
    // the two back on.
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
    AddRootHub();
    plugThread_ = std::thread([this] { PlugLoop(); });
}

void UsbfsTestbed::AddRootHub() {
    // The hub model asks this which ports are in use. Ports count from 1 and slots from 0, so port
    // 1 is slots_[0], and port 0 or one past the last slot reads as empty. It takes mutex_, so the
    // hub must not be asked with that lock held.
    rootHub_ = std::make_shared<RootHubDevice>([this](unsigned port) {
        std::lock_guard<std::mutex> lock(mutex_);
        return port >= 1 && port <= slots_.size() && slots_[port - 1]->plugged;
    });
    rootHubNode_ = std::make_unique<UsbfsDevice>(rootHub_, kHostClient);
    GError* error = nullptr;
    if (!umockdev_testbed_add_from_string(testbed_, HostControllerRecord().c_str(), &error)) {
        std::fprintf(stderr, "usbfs test bed: umockdev cannot add the host controller: %s\n", error->message);
        g_clear_error(&error);
    }
    std::vector<std::string> interfaces;
    AddToSysfs(kRootHubPath, kRootHubAddress, "0", kRootHubSpeedMbps, RootHubDevice::kPorts, rootHub_->Descriptors(),
               *rootHub_, *rootHubNode_, &interfaces);
}

// Attaches the ioctl handler, adds the records and then writes the endpoint files. A failed attach
// or record returns false. DoPlug keeps the collected interfacePaths so that DoUnplug can remove
// them.
bool UsbfsTestbed::AddToSysfs(const std::string& devPath, unsigned address, const std::string& portPath,
                              unsigned speedMbps, unsigned maxChildren, std::vector<std::uint8_t> descriptors,
                              sim::VirtualUsbDevice& model, UsbfsDevice& usbfs,
                              std::vector<std::string>* interfacePaths) {
    SysfsUsbDevice device;
    device.devPath = devPath;
    device.address = address;
    device.portPath = portPath;
    device.speedMbps = speedMbps;
    device.maxChildren = maxChildren;
    // A USB device descriptor is 18 bytes long, and its bytes 14, 15 and 16 are the string indexes
    // of manufacturer, product and serial number.
    if (descriptors.size() >= 18) {
        device.manufacturer = model.StringDescriptor(descriptors[14]);
        device.product = model.StringDescriptor(descriptors[15]);
        device.serial = model.StringDescriptor(descriptors[16]);
    }
    if (maxChildren > 0) device.interfaceDriver = "hub";
    device.descriptors = std::move(descriptors);
    const std::string devname = "/dev/" + NodeName(address);
    const std::vector<std::string> records = UsbDeviceRecords(device);
    GError* error = nullptr;
    // The handler first, so that an open on the add event already reaches it.
    // On the plug thread a failure can only be told: the device then never shows up.
    bool added = !records.empty() && umockdev_testbed_attach_ioctl(testbed_, devname.c_str(), usbfs.handler(), &error);
    for (std::size_t i = 0; added && i < records.size(); ++i) {
        added = umockdev_testbed_add_from_string(testbed_, records[i].c_str(), &error);
        // Record 0 is the device itself, the later ones are its interfaces. Dropping three
        // characters and stopping at the newline turns "P: /devices/a\n..." into "/devices/a", and
        // "/sys" goes before it.
        if (added && i > 0) interfacePaths->push_back("/sys" + records[i].substr(3, records[i].find('\n') - 3));
    }
    if (!added) {
        std::fprintf(stderr, "usbfs test bed: umockdev cannot add %s: %s\n", devname.c_str(),
                     error != nullptr ? error->message : "no descriptors");
        g_clear_error(&error);
        return false;
    }
    for (const SysfsFile& file : UsbEndpointFiles(device)) {
        const std::filesystem::path path = root_ + "/sys" + file.path;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << file.value << '\n';
    }
    return true;
}

UsbfsTestbed::~UsbfsTestbed() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // PlugLoop returns only once its queue is empty, so work posted earlier still runs before the
    // join comes back, and none is left to meet the unplugging below.
    plugThread_.join();
    SetFileAccessOverride(true);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i]->plugged) DoUnplug(static_cast<int>(i));
    }
    g_object_unref(testbed_);
    // The hub's ioctl handler is never detached, so its node has to outlive the umockdev test bed.
    rootHubNode_.reset();
}

int UsbfsTestbed::AddDevice(std::shared_ptr<sim::VirtualUsbDevice> model, std::vector<std::uint8_t> descriptors,
                            bool plugged) {
    int number;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        number = static_cast<int>(slots_.size());
        if (slots_.size() == RootHubDevice::kPorts) throw std::runtime_error("the root hub has no free port");
        // Slots are held by pointer, so a Slot& that DoPlug or KeptAfterReset keeps while unlocked
        // stays valid when another device is added.
        auto slot = std::make_unique<Slot>();
        slot->usbfs = std::make_unique<UsbfsDevice>(model, kHostClient);
        // Posted without waiting, since a call that came from the plug thread and waited would
        // wait for itself.
        slot->usbfs->SetOnFaultUnplug([this, number] { Post([this, number] { DoUnplug(number); }, false); });
        slot->usbfs->SetOnReset([this, number] { return KeptAfterReset(number); });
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

// Instrument and boot loader share one host, so both show the same serial number. The boot loader
// starts unplugged, and EnterDfuMode puts it on the bus in the instrument's place.
int UsbfsTestbed::AddBootLoaderBehind(int instrument, std::shared_ptr<sim::InstrumentHost> host,
                                      sim::DfuBootloaderOptions options) {
    options.serial = host->With([](sim::Instrument& m) { return m.state().serial; });
    // The version goes into the host before the instrument is plugged, so it is there when the
    // instrument comes back. An image without a version leaves the old one.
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

// Compares the descriptors the model shows after a reset with those stored in the slot. The same
// ones keep the device where it is; different ones return false and have it plugged anew.
bool UsbfsTestbed::KeptAfterReset(int number) {
    std::unique_lock<std::mutex> lock(mutex_);
    Slot& slot = *slots_.at(static_cast<std::size_t>(number));
    lock.unlock();
    std::vector<std::uint8_t> now = DescriptorsOf(slot.usbfs->model());
    lock.lock();
    if (now == slot.descriptors) return true;
    // Another device now: the kernel drops the old one and enumerates this one.
    slot.descriptors = std::move(now);
    // The new descriptors are stored by now, as DoPlug reads them from the slot. Post takes mutex_
    // itself, so it must be free.
    lock.unlock();
    Post([this, number] { DoPlug(number); }, false);
    return false;
}

void UsbfsTestbed::Unplug(int number) {
    Post([this, number] { DoUnplug(number); }, true);
}

void UsbfsTestbed::Plug(int number) {
    Post([this, number] { DoPlug(number); }, true);
}

// Both steps are one piece of work, so no other posted plug or unplug can fall between them.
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

// The refusal needs both halves: mode 0 on the node and no override in the caller. Capabilities
// belong to a thread, so the open to be refused has to come from this thread or one it starts
// afterwards.
void UsbfsTestbed::RefuseOpen(int number, bool refuse) {
    std::lock_guard<std::mutex> lock(mutex_);
    Slot& slot = *slots_.at(static_cast<std::size_t>(number));
    slot.refuseOpen = refuse;
    ApplyOpenRefusal(slot);
    SetFileAccessOverride(!refuse);
}

// Called with mutex_ held. Before its first plug a slot has no node; DoPlug calls this for each
// new node, so a refusal set earlier carries over.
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

// Runs on the plug thread. mutex_ covers the slot's fields and is dropped around the model, usbfs
// and umockdev calls, because the hub's port callback takes it too.
void UsbfsTestbed::DoPlug(int number) {
    std::unique_lock<std::mutex> lock(mutex_);
    Slot& slot = *slots_.at(static_cast<std::size_t>(number));
    lock.unlock();
    if (slot.plugged) DoUnplug(number);
    lock.lock();
    // The port belongs to the slot, but each plug takes the next address, so a device plugged back
    // keeps its sysfs path and gets a new node.
    slot.address = nextAddress_++;
    slot.node = NodeName(slot.address);
    const std::string port = std::to_string(number + 1);
    const std::string devPath = kRootHubPath + "/1-" + port;
    const unsigned address = slot.address;
    std::vector<std::uint8_t> descriptors = slot.descriptors;
    lock.unlock();
    slot.usbfs->model().Unplugged();
    slot.usbfs->model().Plugged();
    // Comes before the sysfs entry, because a host may open the node as soon as it sees the add
    // event.
    slot.usbfs->Plugged();
    std::vector<std::string> interfaces;
    if (!AddToSysfs(devPath, address, port, kDeviceSpeedMbps, 0, std::move(descriptors), slot.usbfs->model(),
                    *slot.usbfs, &interfaces)) {
        // plugged is still false here, so WaitPlugged shows a failed add by running out.
        return;
    }
    lock.lock();
    slot.sysPath = "/sys" + devPath;
    slot.interfacePaths = std::move(interfaces);
    // Set after the sysfs entry is complete, and under the same lock as the open refusal, so a
    // waiter that sees it finds both in place.
    slot.plugged = true;
    ApplyOpenRefusal(slot);
    lock.unlock();
    changed_.notify_all();
}

void UsbfsTestbed::DoUnplug(int number) {
    std::unique_lock<std::mutex> lock(mutex_);
    Slot& slot = *slots_.at(static_cast<std::size_t>(number));
    // A second request to unplug the same device ends here without effect.
    if (!slot.plugged) return;
    const std::string sysPath = slot.sysPath;
    const std::vector<std::string> interfaces = slot.interfacePaths;
    const std::string devname = "/dev/" + slot.node;
    lock.unlock();
    slot.usbfs->Unplugged();
    slot.usbfs->model().Unplugged();
    // Interfaces go before the device that holds them, and the remove event is sent while the
    // device's own entry still exists.
    for (const std::string& interface : interfaces) umockdev_testbed_remove_device(testbed_, interface.c_str());
    umockdev_testbed_uevent(testbed_, sysPath.c_str(), "remove");
    umockdev_testbed_remove_device(testbed_, sysPath.c_str());
    umockdev_testbed_detach_ioctl(testbed_, devname.c_str(), nullptr);
    // Only now, so that a waiter never looks at a bus that still lists the device.
    lock.lock();
    slot.plugged = false;
    lock.unlock();
    changed_.notify_all();
}

// Queues work for the plug thread, which runs it in order. The ticket is the count of work posted
// so far: with posted_ at 5 and finished_ at 3 the new ticket is 6, and the wait ends when
// finished_ reaches 6. The caller must not hold mutex_, nor wait from the plug thread, because
// finished_ rises only after the work returns.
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
        // The work takes mutex_ itself, so it would deadlock if the lock were kept.
        lock.unlock();
        work();
        lock.lock();
        ++finished_;
        changed_.notify_all();
    }
}

}  // namespace qv::usbfs
