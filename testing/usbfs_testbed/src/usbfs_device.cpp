// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/usbfs_testbed/usbfs_device.h"

#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

#include "qv/usbfs_testbed/usb_descriptor_set.h"

namespace qv::usbfs {
namespace {

// Emulates a usbfs device node: umockdev delivers a client's ioctls as signals, and they are
// answered from a simulated USB device. OnIoctl counts and handles a request under mutex_, then
// completes it outside the lock. Submitted URBs wait in urbs_ with references to the client's
// memory; control and bulk OUT transfers run at submission, while bulk IN ones are filled when the
// client reaps. Finished URBs stay listed until they are reaped, their client vanishes or the
// device is plugged in again. The helpers behind Handle expect mutex_ to be held already.
constexpr std::size_t kSetupPacketSize = 8;
constexpr const char* kBoundDriverName = "qv-test-driver";
// What the kernel asks of a device around its reset.
constexpr sim::ControlSetup kGetConfigurationRequest{0x80, 8, 0, 0, 1};
sim::ControlSetup SetConfigurationRequest(std::uint8_t value) { return {0x00, 9, value, 0, 0}; }
// CLEAR_FEATURE ENDPOINT_HALT, which the kernel sends along with a halt's clearing.
sim::ControlSetup ClearHaltRequest(std::uint8_t endpoint) { return {0x02, 1, 0, endpoint, 0}; }

std::string IoctlName(unsigned long request) {
    switch (request) {
        case USBDEVFS_GET_CAPABILITIES: return "GET_CAPABILITIES";
        case USBDEVFS_CLAIMINTERFACE: return "CLAIMINTERFACE";
        case USBDEVFS_RELEASEINTERFACE: return "RELEASEINTERFACE";
        case USBDEVFS_DISCONNECT_CLAIM: return "DISCONNECT_CLAIM";
        case USBDEVFS_GETDRIVER: return "GETDRIVER";
        case USBDEVFS_IOCTL: return "IOCTL";
        case USBDEVFS_SETINTERFACE: return "SETINTERFACE";
        case USBDEVFS_SETCONFIGURATION: return "SETCONFIGURATION";
        case USBDEVFS_CLEAR_HALT: return "CLEAR_HALT";
        case USBDEVFS_RESET: return "RESET";
        case USBDEVFS_RESETEP: return "RESETEP";
        case USBDEVFS_SUBMITURB: return "SUBMITURB";
        case USBDEVFS_REAPURB: return "REAPURB";
        case USBDEVFS_REAPURBNDELAY: return "REAPURBNDELAY";
        case USBDEVFS_DISCARDURB: return "DISCARDURB";
        case USBDEVFS_GET_SPEED: return "GET_SPEED";
        default: break;
    }
    // The number keeps unlisted requests apart in the per-name counts.
    return "unknown " + std::to_string(request);
}

// URB status fields carry negative errno values, unlike the positive ones in Reply. The return
// after the switch covers a value outside the enumeration.
int KernelStatusOf(sim::BusStatus status) {
    switch (status) {
        case sim::BusStatus::Ok: return 0;
        case sim::BusStatus::Stall: return -EPIPE;
        case sim::BusStatus::Disconnected: return -ESHUTDOWN;
        case sim::BusStatus::Timeout: return -ETIMEDOUT;
        case sim::BusStatus::Failed: return -EPROTO;
    }
    return -EPROTO;
}

template <typename T>
T* Resolve(UMockdevIoctlData* arg, UMockdevIoctlData** out) {
    // Fetches the client memory that the ioctl argument points to, sized for T. On success *out
    // holds a reference that the caller must drop, and the returned pointer lives only as long as
    // that; null means the memory could not be read.
    GError* error = nullptr;
    *out = umockdev_ioctl_data_resolve(arg, 0, sizeof(T), &error);
    if (*out == nullptr) {
        g_clear_error(&error);
        return nullptr;
    }
    return reinterpret_cast<T*>((*out)->data);
}

// A resolved argument, released at the end of the ioctl.
class Resolved {
public:
    // Covers the early returns too, so a handler need not release its argument by hand.
    ~Resolved() {
        if (data_ != nullptr) g_object_unref(data_);
    }
    UMockdevIoctlData** slot() { return &data_; }

private:
    UMockdevIoctlData* data_ = nullptr;
};

}  // namespace

UsbfsDevice::UsbfsDevice(std::shared_ptr<sim::VirtualUsbDevice> model, sim::BusClient client)
    : model_(std::move(model)), client_(client), handler_(umockdev_ioctl_base_new()) {
    // The handlers receive this as a raw pointer, so the object must stay at its address until the
    // destructor disconnects them.
    g_signal_connect(handler_, "handle-ioctl", G_CALLBACK(&UsbfsDevice::OnIoctl), this);
    g_signal_connect(handler_, "client-connected", G_CALLBACK(&UsbfsDevice::OnConnected), this);
    g_signal_connect(handler_, "client-vanished", G_CALLBACK(&UsbfsDevice::OnVanished), this);
}

UsbfsDevice::~UsbfsDevice() {
    // Disconnecting comes first so that no new signal reaches an object whose URBs are being
    // released.
    g_signal_handlers_disconnect_by_data(handler_, this);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (Urb& urb : urbs_) Release(urb);
        urbs_.clear();
    }
    g_object_unref(handler_);
}

// The URB count restarts, so unplugDuringUrb counts from this call on, and the driver binding
// returns to what the new faults say, whatever the client had detached.
void UsbfsDevice::SetFaults(const UsbfsFaults& faults) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_ = faults;
    urbsSinceFaults_ = 0;
    driverBound_ = faults.kernelDriverBound;
}

void UsbfsDevice::HaltEndpoint(std::uint8_t endpoint) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The address includes the direction bit, so 0x81 and 0x01 halt separately. Submit checks this
    // set for bulk URBs only.
    halted_.insert(endpoint);
}

bool UsbfsDevice::Halted(std::uint8_t endpoint) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return halted_.count(endpoint) != 0;
}

bool UsbfsDevice::KernelDriverBound() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return driverBound_;
}

UsbfsCounts UsbfsDevice::Counts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy taken under the lock, so the caller sees one consistent set of numbers.
    return counts_;
}

void UsbfsDevice::ResetCounts() {
    std::lock_guard<std::mutex> lock(mutex_);
    counts_ = {};
}

void UsbfsDevice::Unplugged() {
    std::lock_guard<std::mutex> lock(mutex_);
    LeaveBus();
}

// Needs mutex_ held. URBs that had already finished keep their result, and the rest end with
// -ESHUTDOWN; all of them stay listed so that the client can still reap them.
void UsbfsDevice::LeaveBus() {
    gone_ = true;
    for (Urb& urb : urbs_) {
        if (!urb.done) Finish(urb, -ESHUTDOWN, 0);
    }
}

// Leftover URBs belong to the device that went away and are dropped unreaped. Faults, counts and
// driver binding carry over.
void UsbfsDevice::Plugged() {
    std::lock_guard<std::mutex> lock(mutex_);
    gone_ = false;
    halted_.clear();
    urbsSinceFaults_ = 0;
    for (Urb& urb : urbs_) Release(urb);
    urbs_.clear();
}

gboolean UsbfsDevice::OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self) {
    auto* device = static_cast<UsbfsDevice*>(self);
    const unsigned long request = umockdev_ioctl_client_get_request(client);
    Reply reply;
    {
        std::lock_guard<std::mutex> lock(device->mutex_);
        // Counting comes before handling, so requests that fail are included.
        device->Count(request);
        reply = device->Handle(client, request);
    }
    // Outside the lock: the owner looks at the model and may re-plug it.
    const bool wasReset = request == USBDEVFS_RESET && reply.result == 0;
    // The callback decides whether the device comes back after the reset; false turns the
    // successful reset into ENODEV. Without a callback the reset simply succeeds.
    if (wasReset && device->onReset_ && !device->onReset_()) {
        // The kernel's logical disconnect: this node's device has gone.
        std::lock_guard<std::mutex> lock(device->mutex_);
        device->LeaveBus();
        reply = {-1, ENODEV};
    }
    // Whatever the outcome, the client stays blocked in its ioctl until this call. TRUE tells
    // umockdev that the request has been dealt with.
    umockdev_ioctl_client_complete(client, reply.result, reply.error);
    return TRUE;
}

void UsbfsDevice::OnConnected(UMockdevIoctlBase*, UMockdevIoctlClient*, gpointer self) {
    auto* device = static_cast<UsbfsDevice*>(self);
    std::lock_guard<std::mutex> lock(device->mutex_);
    ++device->counts_.opens;
}

void UsbfsDevice::OnVanished(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self) {
    auto* device = static_cast<UsbfsDevice*>(self);
    std::lock_guard<std::mutex> lock(device->mutex_);
    // A client that closes or dies will not reap again, so its URBs and their memory references go
    // now.
    device->Forget(client);
}

void UsbfsDevice::Count(unsigned long request) {
    ++counts_.ioctls;
    ++counts_.byName[IoctlName(request)];
    // Driver reconnects are missing here because they arrive inside a USBDEVFS_IOCTL;
    // DriverControl counts them once it has read the inner code.
    switch (request) {
        case USBDEVFS_SUBMITURB: ++counts_.urbs; break;
        case USBDEVFS_CLAIMINTERFACE: ++counts_.claims; break;
        case USBDEVFS_DISCONNECT_CLAIM: ++counts_.disconnectClaims; break;
        case USBDEVFS_GETDRIVER: ++counts_.driverQueries; break;
        case USBDEVFS_CLEAR_HALT: ++counts_.clearHalts; break;
        default: break;
    }
}

UsbfsDevice::Reply UsbfsDevice::Handle(UMockdevIoctlClient* client, unsigned long request) {
    UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
    // A device that has left answers nothing but the reaping of what was in flight.
    if (gone_ && request != USBDEVFS_REAPURBNDELAY && request != USBDEVFS_REAPURB &&
        request != USBDEVFS_DISCARDURB && request != USBDEVFS_RELEASEINTERFACE) {
        // The four requests let through are those a client needs to collect its URBs and clean up
        // after an unplug.
        return {-1, ENODEV};
    }
    switch (request) {
        case USBDEVFS_GET_CAPABILITIES: {
            Resolved r;
            auto* caps = Resolve<std::uint32_t>(arg, r.slot());
            if (caps == nullptr) return {-1, EFAULT};
            *caps = USBDEVFS_CAP_ZERO_PACKET | USBDEVFS_CAP_NO_PACKET_SIZE_LIM |
                    USBDEVFS_CAP_REAP_AFTER_DISCONNECT;
            return {};
        }
        case USBDEVFS_CLAIMINTERFACE: return Claim(false);
        case USBDEVFS_DISCONNECT_CLAIM: return Claim(true);
        case USBDEVFS_RESET: return Reset();
        // These three succeed without any effect on the model or on the state kept here.
        case USBDEVFS_RELEASEINTERFACE:
        case USBDEVFS_RESETEP:
        case USBDEVFS_SETCONFIGURATION: return {};
        case USBDEVFS_GETDRIVER: return DriverQuery(arg);
        case USBDEVFS_IOCTL: return DriverControl(arg);
        case USBDEVFS_SETINTERFACE: return SetInterface(arg);
        case USBDEVFS_CLEAR_HALT: return ClearHalt(arg);
        case USBDEVFS_SUBMITURB: return Submit(client, arg);
        case USBDEVFS_REAPURB:
        case USBDEVFS_REAPURBNDELAY: return Reap(client, arg);
        case USBDEVFS_DISCARDURB: return Discard(client, arg);
        default: break;
    }
    // ENOTTY is the usual answer of a driver to an ioctl it does not know.
    return {-1, ENOTTY};
}

UsbfsDevice::Reply UsbfsDevice::Claim(bool detachFirst) {
    // The busy fault is tested before the detach, so even a disconnect-and-claim fails and leaves
    // the driver bound.
    if (faults_.interfaceBusy) return {-1, EBUSY};
    if (detachFirst) {
        driverBound_ = false;
        return {};
    }
    // The kernel refuses a claim while a driver holds the interface.
    return driverBound_ ? Reply{-1, EBUSY} : Reply{};
}

UsbfsDevice::Reply UsbfsDevice::DriverQuery(UMockdevIoctlData* arg) {
    Resolved r;
    auto* query = Resolve<usbdevfs_getdriver>(arg, r.slot());
    if (query == nullptr) return {-1, EFAULT};
    // ENODATA is how usbfs says that no driver is bound, which clients tell apart from a real
    // failure.
    if (!driverBound_) return {-1, ENODATA};
    // Clearing the field and copying one byte less than its size keeps the name terminated.
    std::memset(query->driver, 0, sizeof query->driver);
    std::strncpy(query->driver, kBoundDriverName, sizeof query->driver - 1);
    return {};
}

UsbfsDevice::Reply UsbfsDevice::DriverControl(UMockdevIoctlData* arg) {
    Resolved r;
    auto* command = Resolve<usbdevfs_ioctl>(arg, r.slot());
    if (command == nullptr) return {-1, EFAULT};
    // The inner code is an int field while the constants are unsigned, hence the casts.
    if (command->ioctl_code == static_cast<int>(USBDEVFS_DISCONNECT)) {
        if (!driverBound_) return {-1, ENODATA};
        driverBound_ = false;
        return {};
    }
    if (command->ioctl_code == static_cast<int>(USBDEVFS_CONNECT)) {
        ++counts_.driverConnects;
        // Reconnecting brings back a driver only if the faults gave the interface one to begin
        // with.
        driverBound_ = faults_.kernelDriverBound;
        return {};
    }
    return {-1, ENOTTY};
}

UsbfsDevice::Reply UsbfsDevice::SetInterface(UMockdevIoctlData* arg) {
    Resolved r;
    auto* which = Resolve<usbdevfs_setinterface>(arg, r.slot());
    if (which == nullptr) return {-1, EFAULT};
    sim::ControlSetup setup;
    setup.requestType = 0x01;  // standard, to the interface
    setup.request = 0x0B;      // SET_INTERFACE
    setup.value = static_cast<std::uint16_t>(which->altsetting);
    setup.index = static_cast<std::uint16_t>(which->interface);
    std::vector<std::uint8_t> none;
    // The model's answer decides for alternates other than 0: a refusal becomes EINVAL.
    const sim::BusStatus status = model_->Control(setup, 0, &none);
    // A model without alternate settings takes alternate 0 as it is.
    if (status == sim::BusStatus::Ok || which->altsetting == 0) return {};
    return {-1, EINVAL};
}

UsbfsDevice::Reply UsbfsDevice::ClearHalt(UMockdevIoctlData* arg) {
    Resolved r;
    auto* endpoint = Resolve<unsigned int>(arg, r.slot());
    if (endpoint == nullptr) return {-1, EFAULT};
    halted_.erase(static_cast<std::uint8_t>(*endpoint));
    // The kernel clears the device's own halt too.
    std::vector<std::uint8_t> none;
    // The result is ignored: the host-side halt is already gone, and the ioctl succeeds even if
    // the model refuses the request.
    model_->Control(ClearHaltRequest(static_cast<std::uint8_t>(*endpoint)), 0, &none);
    return {};
}

UsbfsDevice::Reply UsbfsDevice::Reset() {
    // Transfers still under way end with -ENOENT but stay listed, so the client must reap them
    // after the reset.
    for (Urb& urb : urbs_) {
        if (!urb.done) Finish(urb, -ENOENT, 0);
    }
    halted_.clear();
    std::vector<std::uint8_t> configuration;
    // The configuration has to be read before BusReset, which may lose it. A failed read or a
    // value of 0 means there is nothing to restore.
    model_->Control(kGetConfigurationRequest, 0, &configuration);
    model_->BusReset();
    // The kernel puts the device back into the configuration it was in.
    if (configuration.size() == 1 && configuration[0] != 0) {
        std::vector<std::uint8_t> none;
        model_->Control(SetConfigurationRequest(configuration[0]), 0, &none);
    }
    return {};
}

// Takes one URB from the client. Once queued, its references belong to urbs_; the error returns
// must drop whatever was resolved so far. Transfer errors are not returned here but stored for
// Reap.
UsbfsDevice::Reply UsbfsDevice::Submit(UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
    GError* error = nullptr;
    Urb urb;
    urb.owner = client;
    urb.urb = umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_urb), &error);
    if (urb.urb == nullptr) {
        g_clear_error(&error);
        return {-1, EFAULT};
    }
    auto* header = reinterpret_cast<usbdevfs_urb*>(urb.urb->data);
    if (header->buffer_length > 0) {
        // The buffer is resolved through the pointer field inside the URB, which makes it a child
        // of the URB's data. A zero length skips this and leaves the buffer null.
        urb.buffer = umockdev_ioctl_data_resolve(urb.urb, offsetof(usbdevfs_urb, buffer),
                                                 static_cast<gsize>(header->buffer_length), &error);
        if (urb.buffer == nullptr) {
            g_clear_error(&error);
            Release(urb);
            return {-1, EFAULT};
        }
    }
    // The counter moves only while the fault is set. With a value of 3, the third URB whose memory
    // resolves triggers the unplug; an URB that fails with EFAULT is not counted.
    const bool unplugNow = faults_.unplugDuringUrb && ++urbsSinceFaults_ == *faults_.unplugDuringUrb;
    const bool in = (header->endpoint & 0x80) != 0;
    if (unplugNow) {
        // Taken, then the device leaves before it answers.
    } else if (header->type == USBDEVFS_URB_TYPE_CONTROL) {
        RunControl(urb);
    } else if (header->type != USBDEVFS_URB_TYPE_BULK) {
        // Other transfer types are refused outright and never reach the list, so the references
        // are dropped here.
        Release(urb);
        return {-1, EINVAL};
    } else if (halted_.count(header->endpoint) != 0) {
        // The submission itself succeeds and the client learns of the stall when it reaps.
        Finish(urb, -EPIPE, 0);
    } else if (!in) {
        RunBulkOut(urb);
    }
    // A bulk IN URB arrives here unfinished and waits for Reap to poll the model. The list's copy
    // takes over the references, so the local one is not released.
    urbs_.push_back(urb);
    if (unplugNow) {
        // Gone at once, before any reap can poll the model; sysfs follows on
        // the owner's thread.
        LeaveBus();
        // mutex_ is still held at this point, so the callback must not call back into methods of
        // this device that lock it.
        if (onFaultUnplug_) onFaultUnplug_();
    }
    return {};
}

// A control URB's buffer starts with the eight setup bytes, low byte first in the 16-bit fields,
// and the data follows them. A buffer too short for the setup finishes with -EINVAL.
void UsbfsDevice::RunControl(Urb& urb) {
    auto* header = reinterpret_cast<usbdevfs_urb*>(urb.urb->data);
    if (urb.buffer == nullptr || urb.buffer->data_len < static_cast<gint>(kSetupPacketSize)) {
        Finish(urb, -EINVAL, 0);
        return;
    }
    std::uint8_t* bytes = urb.buffer->data;
    sim::ControlSetup setup;
    setup.requestType = bytes[0];
    setup.request = bytes[1];
    setup.value = static_cast<std::uint16_t>(bytes[2] | (bytes[3] << 8));
    setup.index = static_cast<std::uint16_t>(bytes[4] | (bytes[5] << 8));
    setup.length = static_cast<std::uint16_t>(bytes[6] | (bytes[7] << 8));
    // Bounded by both the setup's length and the space behind the setup bytes: a 72-byte buffer
    // with a length of 255 leaves room for 64.
    const std::size_t room = std::min<std::size_t>(setup.length, header->buffer_length - kSetupPacketSize);
    const bool in = (setup.requestType & 0x80) != 0;
    std::vector<std::uint8_t> data;
    if (!in) data.assign(bytes + kSetupPacketSize, bytes + kSetupPacketSize + room);
    const sim::BusStatus status = model_->Control(setup, 0, &data);
    if (status != sim::BusStatus::Ok) {
        Finish(urb, KernelStatusOf(status), 0);
        return;
    }
    if (!in) {
        Finish(urb, 0, static_cast<int>(room));
        return;
    }
    // The model may return more than fits or less than was asked. The count reported excludes the
    // setup bytes.
    const std::size_t n = std::min(room, data.size());
    if (n > 0) std::memcpy(bytes + kSetupPacketSize, data.data(), n);
    Finish(urb, 0, static_cast<int>(n));
}

void UsbfsDevice::RunBulkOut(Urb& urb) {
    auto* header = reinterpret_cast<usbdevfs_urb*>(urb.urb->data);
    std::size_t written = 0;
    // An OUT transfer of length zero has no buffer and passes null with a length of 0.
    const std::uint8_t* data = urb.buffer != nullptr ? urb.buffer->data : nullptr;
    const sim::BusStatus status =
        model_->BulkWrite(client_, data, static_cast<std::size_t>(header->buffer_length), &written);
    Finish(urb, KernelStatusOf(status), status == sim::BusStatus::Ok ? static_cast<int>(written) : 0);
}

// Fills one pending bulk IN URB from the model, called by Reap. It either finishes the URB or
// leaves it pending for the next reap.
void UsbfsDevice::PollBulkIn(Urb& urb) {
    if (faults_.silent) return;
    auto* header = reinterpret_cast<usbdevfs_urb*>(urb.urb->data);
    const std::size_t room = static_cast<std::size_t>(header->buffer_length);
    std::size_t filled = 0;
    // Packets until a short one or a full buffer, as the host controller
    // fills a URB; a packet that does not fit overflows it.
    for (;;) {
        std::vector<std::uint8_t> packet;
        const sim::BusStatus status = model_->BulkRead(client_, kFullSpeedMaxPacket, 0, &packet);
        if (status == sim::BusStatus::Timeout) {
            // Data that has already come in is delivered as a short transfer, since the model has
            // handed it out and would not be asked for it again. With none, the URB stays pending.
            if (filled > 0) Finish(urb, 0, static_cast<int>(filled));
            return;
        }
        if (status != sim::BusStatus::Ok) {
            Finish(urb, KernelStatusOf(status), 0);
            return;
        }
        // The faults apply in this order: cut, pad, then babble. Padding undoes a cut to less than
        // a full packet, and babble sets the size to two packets whatever came before.
        if (faults_.cutPacketsTo && packet.size() > *faults_.cutPacketsTo) packet.resize(*faults_.cutPacketsTo);
        if (faults_.padShortPackets && packet.size() < kFullSpeedMaxPacket) packet.resize(kFullSpeedMaxPacket, 0);
        if (faults_.babble) packet.resize(2 * kFullSpeedMaxPacket, 0);
        // With 64-byte packets and a 100-byte buffer, the first packet fits and only 36 bytes of
        // the second do, so the URB ends with -EOVERFLOW and 100 bytes.
        const std::size_t n = std::min(packet.size(), room - filled);
        if (n > 0) std::memcpy(urb.buffer->data + filled, packet.data(), n);
        filled += n;
        if (n < packet.size()) {
            Finish(urb, -EOVERFLOW, static_cast<int>(filled));
            return;
        }
        // An empty packet counts as short too, so it ends a transfer whose data filled whole
        // packets.
        if (packet.size() < kFullSpeedMaxPacket || filled == room) {
            Finish(urb, 0, static_cast<int>(filled));
            return;
        }
    }
}

// Only the result is noted here; Reap writes it into the client's URB.
void UsbfsDevice::Finish(Urb& urb, int status, int actual) {
    urb.done = true;
    urb.status = status;
    urb.actual = actual;
}

// Hands back one finished URB per call. The client's pending bulk IN URBs are polled first, in
// submission order, so earlier ones get the model's data first.
UsbfsDevice::Reply UsbfsDevice::Reap(UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
    for (Urb& urb : urbs_) {
        // Other clients' URBs are left alone, and a device that has gone is not polled.
        if (urb.owner == client && !urb.done && !gone_) {
            const auto* header = reinterpret_cast<usbdevfs_urb*>(urb.urb->data);
            if (header->type == USBDEVFS_URB_TYPE_BULK && (header->endpoint & 0x80) != 0) PollBulkIn(urb);
        }
    }
    const auto ready = std::find_if(urbs_.begin(), urbs_.end(),
                                    [client](const Urb& u) { return u.owner == client && u.done; });
    // EAGAIN means try again later; ENODEV tells the client that a departed device has nothing
    // left to collect.
    if (ready == urbs_.end()) return {-1, gone_ ? ENODEV : EAGAIN};
    Resolved r;
    GError* error = nullptr;
    *r.slot() = umockdev_ioctl_data_resolve(arg, 0, sizeof(void*), &error);
    // A failure here leaves the finished URB in the list, so it can be reaped later.
    if (*r.slot() == nullptr) {
        g_clear_error(&error);
        return {-1, EFAULT};
    }
    auto* header = reinterpret_cast<usbdevfs_urb*>(ready->urb->data);
    header->status = ready->status;
    header->actual_length = ready->actual;
    // Stores the URB's address in the client's own memory at the pointer the client passed, which
    // is how it learns which URB finished.
    umockdev_ioctl_data_set_ptr(*r.slot(), 0, ready->urb);
    // Copied out before the erase, which invalidates the iterator.
    Urb reaped = *ready;
    urbs_.erase(ready);
    // The references go once the client has the URB back (after completion
    // syncs them); the data objects hold their children.
    Release(reaped);
    return {};
}

UsbfsDevice::Reply UsbfsDevice::Discard(UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
    // The argument is the URB's address itself, not a pointer to it, so it is compared with the
    // address recorded at submission.
    const auto address = *reinterpret_cast<const gulong*>(arg->data);
    for (Urb& urb : urbs_) {
        if (urb.owner == client && urb.urb->client_addr == address) {
            // A transfer that has already finished cannot be cancelled; its result still waits to
            // be reaped.
            if (urb.done) return {-1, EINVAL};
            // A cancelled URB stays listed, and the client gets it back from Reap with -ENOENT.
            Finish(urb, -ENOENT, 0);
            return {};
        }
    }
    return {-1, EINVAL};
}

void UsbfsDevice::Forget(UMockdevIoctlClient* client) {
    for (auto it = urbs_.begin(); it != urbs_.end();) {
        if (it->owner == client) {
            Release(*it);
            // Erasing returns the next element, so the iterator advances only in the other branch.
            it = urbs_.erase(it);
        } else {
            ++it;
        }
    }
}

// Nulling both pointers makes a second call on the same Urb do nothing, but a copy keeps its own
// pointers, so only one of the copies may be released.
void UsbfsDevice::Release(Urb& urb) {
    if (urb.buffer != nullptr) g_object_unref(urb.buffer);
    if (urb.urb != nullptr) g_object_unref(urb.urb);
    urb.buffer = nullptr;
    urb.urb = nullptr;
}

}  // namespace qv::usbfs
