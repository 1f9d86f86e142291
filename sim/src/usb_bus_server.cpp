// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/sim/usb_bus_server.h"

#ifndef _WIN32
#include <sys/un.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "qv/sim/socket_path.h"
#include "socket_io.h"

namespace qv::sim {
namespace {

namespace us = platform::usbsim;

// Reads exactly `size` bytes, looking at the stop flag while idle.
bool RecvAll(SocketHandle fd, std::uint8_t* data, std::size_t size, const std::atomic<bool>& stopping) {
    // Each pass waits at most one poll interval before the stop flag is checked again, so a silent
    // peer cannot hold up Stop for long. Bytes already read are given up when this returns false,
    // which is fine because both callers then drop the connection.
    while (size > 0) {
        const int ready = PollOne(fd, POLLIN, kPollMs);
        if (stopping) return false;
        if (ready <= 0) continue;
        const long n = ReceiveSome(fd, data, size);
        if (n < 0 && IsTransient(LastSocketError())) continue;
        // Zero bytes means the peer closed its end. A negative count gets here only when the error
        // is not transient.
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::vector<std::uint8_t> StatusOnly(us::Status s) { return us::Writer().U8(static_cast<std::uint8_t>(s)).Payload(); }

}  // namespace

// The raw text serves as the path until Start parses it and replaces the whole endpoint.
VirtualUsbBus::VirtualUsbBus(std::string address) : address_(std::move(address)) { endpoint_.path = address_; }

// The accept and client threads use this object, so they have to be joined before its members are
// destroyed.
VirtualUsbBus::~VirtualUsbBus() { Stop(); }

std::string VirtualUsbBus::MakePath(us::WireClass cls, const std::string& stem, unsigned generation) {
    // Built like the interface paths the system reports: bus, hardware id,
    // instance (here the serial and the plug count), interface class.
    const char* guid = cls == us::WireClass::Dfu ? "{3fe809ab-fb91-4cb5-a643-69670d52366e}"
                                                 : "{4b6c73b2-015b-4855-8bb1-a7a6c03afa88}";
    return "\\\\?\\usb#" + stem + "&" + std::to_string(generation) + "#" + guid;
}

// The device number is the index into slots_. Slots are appended here and an unplugged one keeps
// its place, so numbers held by callers and by the callback below stay valid.
int VirtualUsbBus::AddDevice(std::shared_ptr<VirtualUsbDevice> device, bool plugged) {
    std::lock_guard<std::mutex> lock(mutex_);
    const int number = static_cast<int>(slots_.size());
    // The callback takes mutex_ and then calls back into the device, so a device must hold none of
    // its own locks when it unplugs itself.
    device->SetSelfUnplug([this, number] { Unplug(number); });
    if (!plugged) device->Unplugged();
    // The generation starts at 1 even for an unplugged device. Its first Plug therefore yields a
    // path ending in generation 2.
    slots_.push_back(Slot{std::move(device), plugged, 1});
    return number;
}

// Returns false only for an unknown number. Unplugging an absent device succeeds again and changes
// nothing in the slot.
bool VirtualUsbBus::Unplug(int number) {
    std::shared_ptr<VirtualUsbDevice> device;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (number < 0 || number >= static_cast<int>(slots_.size())) return false;
        slots_[number].plugged = false;
        device = slots_[number].device;
    }
    // Called after mutex_ is released, so that the bus lock is not held while the device takes its
    // own. The shared pointer copied above keeps the device alive meanwhile.
    device->Unplugged();
    return true;
}

// Also works on a device that is still plugged, which then acts as a quick replug. Returns the new
// path, or an empty string for an unknown number.
std::string VirtualUsbBus::Plug(int number) {
    std::shared_ptr<VirtualUsbDevice> device;
    std::string path;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (number < 0 || number >= static_cast<int>(slots_.size())) return {};
        Slot& slot = slots_[number];
        device = slot.device;
        // This increment is what invalidates older handles. A handle {0, 1} no longer matches slot
        // 0 once its generation is 2, so Resolve returns null for it.
        ++slot.generation;
        slot.plugged = true;
        path = MakePath(device->Class(), device->PathStem(), slot.generation);
    }
    device->Unplugged();  // handles of the old generation are dead, pending data lost
    device->Plugged();
    return path;
}

// Empty for an unknown number as well as for an unplugged device.
std::string VirtualUsbBus::PathOf(int number) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (number < 0 || number >= static_cast<int>(slots_.size()) || !slots_[number].plugged) return {};
    const Slot& s = slots_[number];
    return MakePath(s.device->Class(), s.device->PathStem(), s.generation);
}

// Turns a handle into its device only while the plug-in it was opened on lasts. The caller gets
// shared ownership, so it can go on using the device after the lock is gone, even if an unplug
// happens in between.
std::shared_ptr<VirtualUsbDevice> VirtualUsbBus::Resolve(const Handle& h) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (h.number < 0 || h.number >= static_cast<int>(slots_.size())) return nullptr;
    const Slot& s = slots_[h.number];
    if (!s.plugged || s.generation != h.generation) return nullptr;
    return s.device;
}

// On failure *error says why and no accept thread runs.
bool VirtualUsbBus::Start(std::string* error) {
    std::string why;
    const auto endpoint = us::ParseBusEndpoint(address_, true, &why);
    if (!endpoint) {
        *error = "bus address " + address_ + " " + why;
        return false;
    }
    endpoint_ = *endpoint;
    // endpoint_ must be set before this, since both variants read it and StartTcp writes the port
    // back into it.
    if (!(endpoint_.tcp ? StartTcp(error) : StartUnix(error))) return false;
    // Cleared before the thread is created, because AcceptLoop would otherwise see the flag and
    // end at once.
    stopping_ = false;
    acceptThread_ = std::thread([this] { AcceptLoop(); });
    return true;
}

bool VirtualUsbBus::StartUnix(std::string* error) {
    const std::string& socketPath = endpoint_.path;
#ifdef _WIN32
    return FreeSocketPath(socketPath, error);  // refused there, with the TCP form named
#else
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The size must stay below that of sun_path to leave room for the terminating zero, which the
    // memcpy copies too. With a 108-byte field the longest path is 107 characters.
    if (socketPath.empty() || socketPath.size() >= sizeof addr.sun_path) {
        *error = "socket path empty or too long: " + socketPath;
        return false;
    }
    std::memcpy(addr.sun_path, socketPath.c_str(), socketPath.size() + 1);
    // bind fails when the path already exists, so this has to come first.
    if (!FreeSocketPath(socketPath, error)) return false;
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) {
        *error = std::string("cannot create a socket: ") + std::strerror(errno);
        return false;
    }
    // The error text is built before close, which may overwrite errno.
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        *error = "cannot listen on " + socketPath + ": " + std::strerror(errno);
        ::close(listenFd_);
        listenFd_ = -1;
        return false;
    }
    // Records which file bind created, so that later removal can tell it from a file someone else
    // has put at the same path.
    const bool identified = IdentifySocketFile(socketPath, &socketFile_);
    // listen is skipped when the file could not be identified. errno then says nothing about
    // listen, so ENOENT is reported instead.
    if (!identified || ::listen(listenFd_, SOMAXCONN) != 0) {
        *error = "cannot listen on " + socketPath + ": " + std::strerror(identified ? errno : ENOENT);
        ::close(listenFd_);
        listenFd_ = -1;
        // Closing a Unix socket leaves its file behind, so the file is removed separately.
        if (identified) RemoveSocketFileIfOwn(socketPath, socketFile_);
        return false;
    }
    return true;
#endif
}

bool VirtualUsbBus::StartTcp(std::string* error) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // endpoint_ keeps port and address in host byte order and the socket calls want network order,
    // hence the conversions here and the reverse one below.
    addr.sin_port = htons(endpoint_.port);
    addr.sin_addr.s_addr = htonl(endpoint_.address);
    // A port left in TIME_WAIT by the bus of an earlier run is taken again;
    // one that another program listens on is still refused.
    listenFd_ = ListenOnTcp(addr, endpoint_.Text(), error);
    if (listenFd_ == kNoSocket) return false;
    endpoint_.port = ntohs(addr.sin_port);
    return true;
}

// The exchange lets only the first caller do the work; a later call returns at once without
// waiting for it.
void VirtualUsbBus::Stop() {
    if (stopping_.exchange(true)) return;
    // The accept thread goes first, since it could start further client threads while they are
    // being joined. The listening socket is closed last, when no thread polls it any more.
    if (acceptThread_.joinable()) acceptThread_.join();
    clientThreads_.JoinAll();
    if (listenFd_ != kNoSocket) {
        CloseSocket(listenFd_);
        listenFd_ = kNoSocket;
        if (!endpoint_.tcp) RemoveSocketFileIfOwn(endpoint_.path, socketFile_);
    }
}

void VirtualUsbBus::AcceptLoop() {
    while (!stopping_) {
        // A timeout and a poll error both lead back to the check of the stop flag.
        if (PollOne(listenFd_, POLLIN, kPollMs) <= 0) continue;
        const SocketHandle fd = AcceptConnection(listenFd_);
        if (fd == kNoSocket) continue;
        PrepareConnection(fd);
        if (endpoint_.tcp) SendWithoutDelay(fd);
        // The number tells connections apart inside a device, which keeps the replies waiting for
        // each client separately.
        const BusClient client = nextClient_++;
        clientThreads_.Start([this, fd, client] { ServeClient(fd, client); });
    }
}

// Serves one connection, strictly one request and one reply at a time. The handle table is local
// to this thread, so it needs no lock and disappears with the connection.
void VirtualUsbBus::ServeClient(SocketHandle fd, BusClient client) {
    std::vector<std::pair<std::uint32_t, Handle>> handles;
    std::uint32_t nextHandle = 1;
    while (!stopping_) {
        std::uint8_t header[4];
        if (!RecvAll(fd, header, 4, stopping_)) break;
        // The length is little-endian: the bytes 10 02 00 00 mean a payload of 0x210, or 528
        // bytes.
        const std::uint32_t size = static_cast<std::uint32_t>(header[0]) | (header[1] << 8) |
                                   (header[2] << 16) | (static_cast<std::uint32_t>(header[3]) << 24);
        // Checked before the buffer is allocated. A payload needs at least its operation byte, and
        // after a refused length the start of the next frame is unknown, so the connection ends.
        if (size == 0 || size > us::kMaxPayload) break;
        std::vector<std::uint8_t> payload(size);
        if (!RecvAll(fd, payload.data(), size, stopping_)) break;
        const auto reply = Dispatch(client, payload, handles, nextHandle);
        // Dispatch returns a bare payload; Frame() then makes the bytes that go on the wire.
        us::Writer frame;
        for (std::uint8_t b : reply) frame.U8(b);
        const auto bytes = frame.Frame();
        if (!SendAll(fd, bytes.data(), bytes.size(), stopping_)) break;
    }
    CloseSocket(fd);
    // Reached on every way out of the loop, so packets queued for this client do not stay in the
    // devices.
    ForgetClient(client);
}

// Copies the device list first, so that the devices are called without the bus lock. Unplugged
// devices are included.
void VirtualUsbBus::ForgetClient(BusClient client) {
    std::vector<std::shared_ptr<VirtualUsbDevice>> devices;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const Slot& s : slots_) devices.push_back(s.device);
    }
    for (const auto& device : devices) device->ClientLeft(client);
}

// Splits a long read into slices of at most kPollMs, so that a stop is noticed during a client's
// long time limit. Data or a disconnect ends it at once.
BusStatus VirtualUsbBus::ReadUntilStop(VirtualUsbDevice& device, BusClient client, std::size_t length,
                                       unsigned timeoutMs, std::vector<std::uint8_t>* data) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // A passed deadline gives a negative remainder, which becomes 0. A time limit of 0 thus
        // still makes one attempt.
        const unsigned slice = static_cast<unsigned>(std::clamp<long long>(left, 0, kPollMs));
        const BusStatus status = device.BulkRead(client, length, slice, data);
        // The remainder was measured before the read, so at kPollMs or less the slice just waited
        // covered all of it and the timeout is final.
        if (status != BusStatus::Timeout || left <= kPollMs || stopping_) return status;
    }
}

// The first payload byte selects the operation and the first reply byte is the status. Fields must
// be read in wire order, and handles and nextHandle belong to the calling connection.
std::vector<std::uint8_t> VirtualUsbBus::Dispatch(BusClient client, const std::vector<std::uint8_t>& payload,
                                                  std::vector<std::pair<std::uint32_t, Handle>>& handles,
                                                  std::uint32_t& nextHandle) {
    us::Reader in(payload);
    const auto op = static_cast<us::Op>(in.U8());
    auto findHandle = [&](std::uint32_t id) -> const Handle* {
        for (auto& [k, h] : handles) {
            if (k == id) return &h;
        }
        return nullptr;
    };
    // An id never opened, one already closed and one from an earlier plug-in all give null, which
    // the callers report as Disconnected.
    auto deviceOf = [&](std::uint32_t id) -> std::shared_ptr<VirtualUsbDevice> {
        const Handle* h = findHandle(id);
        return h ? Resolve(*h) : nullptr;
    };

    switch (op) {
        case us::Op::List: {
            const auto cls = static_cast<us::WireClass>(in.U8());
            if (!in.ok()) return StatusOnly(us::Status::Failed);
            // Held until the reply is built, because the list below points into slots_ and an
            // AddDevice could move its elements.
            std::lock_guard<std::mutex> lock(mutex_);
            us::Writer out;
            // Highest device number first: a host that keeps the last
            // eligible interface for each slot (as the library does) then
            // fills its slots in device-number order.
            std::vector<const Slot*> listed;
            for (auto s = slots_.rbegin(); s != slots_.rend(); ++s) {
                if (s->plugged && s->device->Class() == cls) listed.push_back(&*s);
            }
            out.U8(static_cast<std::uint8_t>(us::Status::Ok)).U16(static_cast<std::uint16_t>(listed.size()));
            for (const Slot* s : listed) {
                out.Str(MakePath(s->device->Class(), s->device->PathStem(), s->generation)).Str(s->device->Description());
            }
            return out.Payload();
        }
        case us::Op::Open: {
            const std::string path = in.Str();
            if (!in.ok()) return StatusOnly(us::Status::Failed);
            std::lock_guard<std::mutex> lock(mutex_);
            for (std::size_t i = 0; i < slots_.size(); ++i) {
                const Slot& s = slots_[i];
                // The path is rebuilt with the current generation, so a path listed before a
                // replug no longer opens anything.
                if (s.plugged && MakePath(s.device->Class(), s.device->PathStem(), s.generation) == path) {
                    const std::uint32_t id = nextHandle++;
                    // Stores slot and generation instead of the device itself, which is what lets
                    // Resolve reject the handle after a replug.
                    handles.emplace_back(id, Handle{static_cast<int>(i), s.generation});
                    return us::Writer().U8(static_cast<std::uint8_t>(us::Status::Ok)).U32(id).Payload();
                }
            }
            return StatusOnly(us::Status::Disconnected);
        }
        // An unknown id is answered with Ok too. Only the handle goes; packets waiting for this
        // client stay in the device.
        case us::Op::Close: {
            const std::uint32_t id = in.U32();
            for (auto it = handles.begin(); it != handles.end(); ++it) {
                if (it->first == id) {
                    handles.erase(it);
                    break;
                }
            }
            return StatusOnly(us::Status::Ok);
        }
        case us::Op::BulkWrite: {
            const std::uint32_t id = in.U32();
            in.U32();  // the time limit: a write is taken at once
            const auto data = in.Blob();
            if (!in.ok()) return StatusOnly(us::Status::Failed);
            auto device = deviceOf(id);
            if (!device) return StatusOnly(us::Status::Disconnected);
            // Starts at 0 because a device may return without setting it, as the instrument does
            // when it is gone.
            std::size_t written = 0;
            const auto status = device->BulkWrite(client, data.data(), data.size(), &written);
            return us::Writer().U8(static_cast<std::uint8_t>(status)).U32(static_cast<std::uint32_t>(written)).Payload();
        }
        case us::Op::BulkRead: {
            const std::uint32_t id = in.U32();
            const std::uint32_t timeout = in.U32();
            const std::uint32_t length = in.U32();
            if (!in.ok()) return StatusOnly(us::Status::Failed);
            auto device = deviceOf(id);
            if (!device) return StatusOnly(us::Status::Disconnected);
            std::vector<std::uint8_t> data;
            const auto status = ReadUntilStop(*device, client, length, timeout, &data);
            return us::Writer().U8(static_cast<std::uint8_t>(status)).Blob(data.data(), data.size()).Payload();
        }
        case us::Op::Control: {
            const std::uint32_t id = in.U32();
            const std::uint32_t timeout = in.U32();
            ControlSetup setup;
            setup.requestType = in.U8();
            setup.request = in.U8();
            setup.value = in.U16();
            setup.index = in.U16();
            setup.length = in.U16();
            // The buffer serves both directions: it carries the host's data in and the device's
            // answer out.
            auto data = in.Blob();
            if (!in.ok()) return StatusOnly(us::Status::Failed);
            auto device = deviceOf(id);
            if (!device) return StatusOnly(us::Status::Disconnected);
            const auto status = device->Control(setup, timeout, &data);
            // A device must not return more than the setup packet asked for.
            if (data.size() > setup.length) data.resize(setup.length);
            return us::Writer().U8(static_cast<std::uint8_t>(status)).Blob(data.data(), data.size()).Payload();
        }
        case us::Op::String: {
            const std::uint32_t id = in.U32();
            const std::uint8_t index = in.U8();
            if (!in.ok()) return StatusOnly(us::Status::Failed);
            auto device = deviceOf(id);
            if (!device) return StatusOnly(us::Status::Disconnected);
            return us::Writer().U8(static_cast<std::uint8_t>(us::Status::Ok)).Str(device->StringDescriptor(index)).Payload();
        }
        case us::Op::Unplug: {
            const std::uint32_t number = in.U32();
            // Unplug takes mutex_ itself, so it must not be held here. A number such as 0xFFFFFFFF
            // turns into -1 and is refused by the range check.
            if (!in.ok() || !Unplug(static_cast<int>(number))) return StatusOnly(us::Status::Failed);
            return StatusOnly(us::Status::Ok);
        }
        case us::Op::Plug: {
            const std::uint32_t number = in.U32();
            if (!in.ok()) return StatusOnly(us::Status::Failed);
            const std::string path = Plug(static_cast<int>(number));
            if (path.empty()) return StatusOnly(us::Status::Failed);
            return us::Writer().U8(static_cast<std::uint8_t>(us::Status::Ok)).Str(path).Payload();
        }
    }
    // Reached for an operation byte that matches no case.
    return StatusOnly(us::Status::Failed);
}

}  // namespace qv::sim
