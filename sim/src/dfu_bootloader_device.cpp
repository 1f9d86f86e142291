// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/sim/dfu_bootloader_device.h"

#include <algorithm>
#include <cstdio>

namespace qv::sim {

namespace {

using dfu::Request;
using dfu::State;
using dfu::Status;

// Plays the device side of USB DFU: Control hands each request to the standard handler or to the
// DFU state machine, and accepted downloads change a FlashModel. A download is first just stored;
// the next GETSTATUS carries it out at once, keeps its result and reports busy until the simulated
// work time is over, and a later GETSTATUS reveals that result. One mutex guards the shared state,
// and the unplug and leave steps run after it is released. Plugging in and bus reset bring the
// protocol back to idle but leave the flash contents as they were.
constexpr std::uint8_t kReadable = 1;
constexpr std::uint8_t kErasable = 2;
constexpr std::uint8_t kWritable = 4;
// Commands this boot loader knows, in the order block-0 upload lists them.
constexpr std::uint8_t kKnownCommands[] = {dfu::kCmdGetCommands, dfu::kCmdSetAddress, dfu::kCmdErase,
                                           dfu::kCmdReadUnprotect};

// The letters 'a' to 'g' count up from 1, and the bits of that count are the capabilities: 'a' is
// 1, read only; 'e' is 5, read and write without erase; 'g' is 7, all three. A letter outside the
// range allows nothing.
bool Allows(char attributes, std::uint8_t capability) {
    if (attributes < 'a' || attributes > 'g') return false;
    return ((attributes - 'a' + 1) & capability) != 0;
}

// Low byte first, the order USB descriptors use: 0x0200 is appended as 00 02.
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Reads four bytes, so the caller must know they are there; for command blocks IsWellFormedCommand
// has checked it. Widening each byte before the shift keeps a high top byte from reaching a sign
// bit.
std::uint32_t LittleEndian32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

// The six bytes of a GETSTATUS answer. The poll time takes three of them, low byte first, so 300
// ms goes out as 2C 01 00.
std::vector<std::uint8_t> StatusReply(Status status, unsigned pollMs, State state) {
    return {static_cast<std::uint8_t>(status), static_cast<std::uint8_t>(pollMs),
            static_cast<std::uint8_t>(pollMs >> 8),  static_cast<std::uint8_t>(pollMs >> 16),
            static_cast<std::uint8_t>(state),  0};
}

// Data block n lands (n - 2) transfer sizes past the address pointer.
std::uint64_t BlockAddress(std::uint32_t pointer, std::uint16_t block, std::uint16_t transferSize) {
    // The subtraction is unsigned and would wrap for a block below the first data block, so Upload
    // and Download turn such blocks away first. Block 5 with 2048-byte transfers lies 3 * 2048 =
    // 6144 bytes past the pointer. The 64-bit result lets callers notice an address beyond 4 GiB.
    const std::uint64_t blocksIn = std::uint64_t{block} - dfu::kFirstDataBlock;
    return std::uint64_t{pointer} + blocksIn * transferSize;
}

// Every sector the range touches has the capability (a range touching none
// is left to the flash's own range check).
bool AllSectorsAllow(const DfuTarget& target, std::uint32_t address, std::size_t length, std::uint8_t capability) {
    // TypesTouching replaces the marker of sectors that follow their target by the target's own
    // letter, so Allows can judge what comes back.
    const std::vector<char> types = target.flash.TypesTouching(address, length, target.attributes);
    return std::all_of(types.begin(), types.end(), [&](char type) { return Allows(type, capability); });
}

bool IsKnownCommand(std::uint8_t command) {
    return std::find(std::begin(kKnownCommands), std::end(kKnownCommands), command) != std::end(kKnownCommands);
}

// A command block with the length its command needs.
bool IsWellFormedCommand(const std::vector<std::uint8_t>& bytes) {
    // Needs at least one byte; Download handles the empty block before it gets here. Five bytes
    // are the command and a four-byte address, while a lone erase byte asks for a mass erase.
    switch (bytes[0]) {
        case dfu::kCmdGetCommands:
        case dfu::kCmdReadUnprotect: return bytes.size() == 1;
        case dfu::kCmdSetAddress: return bytes.size() == 5;
        case dfu::kCmdErase: return bytes.size() == 1 || bytes.size() == 5;
        default: return false;
    }
}

// The option bytes' 'e' lacks the erase bit, so erase commands are refused there and the wipe of a
// read unprotect passes them by.
std::vector<DfuTarget> DefaultTargets() {
    return {DfuTarget{"Internal Flash  ", 'g', FlashModel::DefaultInternal()},
            DfuTarget{"Option Bytes  ", 'e', FlashModel(0x1FFFC000, {{1, 16}}), true}};
}

// Guarantees at least one target, since the constructor, Restart and Control take target 0 without
// asking.
DfuBootloaderOptions WithDefaults(DfuBootloaderOptions options) {
    if (options.targets.empty()) options.targets = DefaultTargets();
    if (options.transferSize == 0) options.transferSize = 2048;
    return options;
}

}  // namespace

// options_ must be complete before workTimes_ and standard_ are built, as both draw on it. C++
// initialises members in the order the class declares them, so that order has to keep options_
// ahead of the other two.
DfuBootloaderDevice::DfuBootloaderDevice(DfuBootloaderOptions options)
    : options_(WithDefaults(std::move(options))),
      workTimes_(options_.timing, options_.pollTimes),
      standard_(DeviceDescriptor(), ConfigurationDescriptor()) {
    addressPointer_ = options_.targets[0].flash.base();
}

std::string DfuBootloaderDevice::PathStem() const {
    // With four hex digits for each id the text is 18 characters and a NUL, which fits the 24.
    char ids[24];
    std::snprintf(ids, sizeof ids, "vid_%04x&pid_%04x#", static_cast<unsigned>(options_.vendorId),
                  static_cast<unsigned>(options_.productId));
    return ids + options_.serial;
}

std::string DfuBootloaderDevice::Description() const { return options_.description; }

std::string DfuBootloaderDevice::StringDescriptor(std::uint8_t index) {
    switch (index) {
        case kManufacturerString: return "qvsim";
        case kProductString: return Description();
        case kSerialString: return options_.serial;
        default: break;
    }
    if (index < kFirstLayoutString) return {};
    // Undoes the numbering of ConfigurationDescriptor, which gives alternate alt the string index
    // kFirstLayoutString + alt. An index past the last target yields an empty string.
    const std::size_t alternate = index - kFirstLayoutString;
    if (alternate >= options_.targets.size()) return {};
    const auto& target = options_.targets[alternate];
    return target.flash.LayoutString(target.name, target.attributes);
}

// The interfaces are described without endpoints, so bulk transfers stall in both directions; the
// count is still set, so the caller does not read a stale one.
BusStatus DfuBootloaderDevice::BulkWrite(BusClient, const std::uint8_t*, std::size_t, std::size_t* written) {
    *written = 0;
    return BusStatus::Stall;
}

BusStatus DfuBootloaderDevice::BulkRead(BusClient, std::size_t, unsigned, std::vector<std::uint8_t>* data) {
    data->clear();
    return BusStatus::Stall;
}

// `data` holds the payload of an OUT request on entry and the answer of an IN request on return.
BusStatus DfuBootloaderDevice::Control(const ControlSetup& setup, unsigned, std::vector<std::uint8_t>* data) {
    // Filled under the lock and acted on after it. Unplugged and Plugged take the same
    // non-recursive mutex, so calling out while holding it could deadlock.
    Outcome outcome;
    std::optional<FlashModel> leftImage;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (gone_) {
            data->clear();
            return BusStatus::Disconnected;
        }
        const bool isClass = setup.requestType == dfu::kClassOut || setup.requestType == dfu::kClassIn;
        outcome = isClass ? ClassRequest(setup, data) : Standard(setup, data);
        // Bit 7 marks a request towards the host, which gets no more than it asked for: the
        // 18-byte device descriptor requested with length 8 is cut to its first 8 bytes.
        if ((setup.requestType & 0x80) != 0 && data->size() > setup.length) data->resize(setup.length);
        // Set before the lock is released, so a request from another thread that slips in ahead of
        // UnplugSelf is already answered as disconnected.
        if (outcome.after != After::Nothing) gone_ = true;
        // Copied while the lock is held, because onLeave reads the image after it. A pulled plug
        // (After::UnplugSelf) makes no copy, so no application is started then.
        if (outcome.after == After::Leave) leftImage = options_.targets[0].flash;
    }
    // The unplug comes before onLeave, since that callback may plug another device into the bus.
    if (outcome.after != After::Nothing) UnplugSelf();
    if (leftImage && options_.onLeave) options_.onLeave(*leftImage);
    return outcome.status;
}

DfuBootloaderDevice::Outcome DfuBootloaderDevice::Standard(const ControlSetup& setup,
                                                           std::vector<std::uint8_t>* data) {
    // The DFU functional descriptor is the class's own; hosts read it through
    // the interface or, as a device-wide one, through the device.
    const bool functionalDescriptor = setup.request == dfu::kGetDescriptor &&
                                      (setup.requestType == dfu::kStandardDeviceIn ||
                                       setup.requestType == dfu::kStandardInterfaceIn) &&
                                      (setup.value >> 8) == dfu::kFunctionalDescriptor;
    // Has to be caught before standard_, which was given just the device and configuration
    // descriptors.
    if (functionalDescriptor) {
        *data = FunctionalDescriptor();
        return {};
    }
    // Vendor requests are none of the boot loader's.
    if (!UsbStandardRequests::IsStandard(setup)) {
        data->clear();
        return {BusStatus::Stall, After::Nothing};
    }
    // Strings are made on request through the callback, so the layout text is built from the
    // target at that moment.
    const BusStatus status = standard_.Answer(setup, [this](std::uint8_t i) { return StringDescriptor(i); }, data);
    // Selecting an alternate selects a target. The address pointer moves with it, or the next
    // block would be addressed from a place in the previous target's flash; a refused request
    // changes neither.
    if (status == BusStatus::Ok && setup.requestType == dfu::kStandardInterfaceOut &&
        setup.request == dfu::kSetInterface) {
        alternate_ = standard_.Alternate(0);
        addressPointer_ = Active().flash.base();
    }
    // Standard requests leave the DFU state alone, refused ones too.
    return {status, After::Nothing};
}

DfuBootloaderDevice::Outcome DfuBootloaderDevice::ClassRequest(const ControlSetup& setup,
                                                               std::vector<std::uint8_t>* data) {
    const auto request = static_cast<Request>(setup.request);
    const bool in = setup.requestType == dfu::kClassIn;
    const bool wantsIn = request == Request::Upload || request == Request::GetStatus || request == Request::GetState;
    // A class request must run in the direction its code implies and name interface 0. The check
    // comes before the payload is touched, and a mismatch puts the device in dfuERROR like other
    // refusals.
    if (in != wantsIn || setup.index != 0) return StallInState();
    std::vector<std::uint8_t> outStage;
    // `data` serves both directions, so the payload is moved out before the clear that leaves an
    // empty answer.
    if (!in) outStage.swap(*data);
    data->clear();
    switch (request) {
        case Request::GetStatus: return GetStatus(data);
        case Request::GetState:
            data->push_back(static_cast<std::uint8_t>(state_));
            return {};
        case Request::ClrStatus:
            if (state_ != State::DfuError) return StallInState();
            state_ = State::DfuIdle;
            status_ = Status::Ok;
            return {};
        case Request::Abort:
            // A stored or running block cannot be aborted; it has to be polled to its end with
            // GETSTATUS. From the three idle states the address pointer survives the abort, so a
            // host can set an address, abort and then upload from there.
            if (state_ != State::DfuIdle && state_ != State::DnloadIdle && state_ != State::UploadIdle) {
                return StallInState();
            }
            state_ = State::DfuIdle;
            return {};
        case Request::Dnload: return Download(setup, outStage);
        case Request::Upload: return Upload(setup, data);
        default: return StallInState();
    }
}

// After this the host can still read status and state, but downloads, uploads and aborts are
// refused until CLRSTATUS, a bus reset or a new plug-in.
DfuBootloaderDevice::Outcome DfuBootloaderDevice::StallInState() {
    // Already in dfuERROR: the status that got it there stays readable.
    if (state_ != State::DfuError) {
        state_ = State::DfuError;
        status_ = Status::ErrStalledPacket;
    }
    return {BusStatus::Stall, After::Nothing};
}

DfuBootloaderDevice::Outcome DfuBootloaderDevice::Download(const ControlSetup& setup,
                                                           const std::vector<std::uint8_t>& data) {
    if (state_ != State::DfuIdle && state_ != State::DnloadIdle) return StallInState();
    // An empty block ends the download, and the next GETSTATUS starts manifestation. It must be
    // handled here because the command checks below read data[0].
    if (data.empty()) {
        state_ = State::ManifestSync;
        return {};
    }
    const std::uint16_t block = setup.value;
    // Recorded ahead of the size check, so a block refused as too large counts as well.
    largestDownload_ = std::max(largestDownload_, data.size());
    // The block number between the command block and the first data block has no address:
    // BlockAddress would wrap on it.
    if (data.size() > options_.transferSize || block == dfu::kCommandBlock + 1) return StallInState();
    if (block == dfu::kCommandBlock) {
        // Unknown, malformed or refused commands stall right here. A well-formed command with a
        // bad argument is accepted, and its error shows up later in the status.
        const auto& refused = options_.faults.refusedCommands;
        const bool isRefused = std::find(refused.begin(), refused.end(), data[0]) != refused.end();
        if (isRefused || !IsKnownCommand(data[0]) || !IsWellFormedCommand(data)) return StallInState();
    }
    // The bytes are copied, as they are used when GETSTATUS calls Execute, after this request is
    // over.
    pending_ = PendingDownload{block, data};
    state_ = State::DnloadSync;
    return {};
}

DfuBootloaderDevice::Outcome DfuBootloaderDevice::Upload(const ControlSetup& setup, std::vector<std::uint8_t>* data) {
    if (state_ != State::DfuIdle && state_ != State::UploadIdle) return StallInState();
    const std::uint16_t block = setup.value;
    if (block == dfu::kCommandBlock) {
        const auto& refused = options_.faults.refusedCommands;
        for (std::uint8_t command : kKnownCommands) {
            // Commands the faults refuse are left out, so the list agrees with what Download
            // accepts.
            if (std::find(refused.begin(), refused.end(), command) == refused.end()) data->push_back(command);
        }
    } else {
        // A longer frame would run into the addresses of the following block.
        if (block < dfu::kFirstDataBlock || setup.length > options_.transferSize) return StallInState();
        const auto& target = Active();
        if (!Allows(target.attributes, kReadable)) return StallInState();
        const std::uint64_t address = BlockAddress(addressPointer_, block, options_.transferSize);
        const std::uint64_t end = std::uint64_t{target.flash.base()} + target.flash.size();
        if (address < target.flash.base() || address >= end) {
            // StallInState records a stalled packet; the next line replaces that with the address
            // error, so the host can learn the real reason. The state was not dfuERROR before, so
            // no older error is lost.
            StallInState();
            status_ = Status::ErrAddress;
            return {BusStatus::Stall, After::Nothing};
        }
        // Clipped at the end of the target: asking for 2048 bytes of the 16-byte default option
        // bytes returns 16, and that short frame puts the state back to idle below.
        const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(setup.length, end - address));
        target.flash.Read(static_cast<std::uint32_t>(address), length, data);
    }
    // A short frame ends the upload.
    state_ = data->size() < setup.length ? State::DfuIdle : State::UploadIdle;
    return {};
}

// A clock given in the options replaces the real one, so busy times can pass without waiting.
DfuBootloaderDevice::Clock::time_point DfuBootloaderDevice::Now() const {
    return options_.clock ? options_.clock() : Clock::now();
}

// The fault can shorten the reported time but not the work: with 800 ms of work and a fault value
// of 10 the host is told 10, while busyUntil_ still lies 800 ms ahead.
unsigned DfuBootloaderDevice::ReportedPollMs(unsigned workMs) const {
    const auto& reported = options_.faults.reportedPollMs;
    return reported ? std::min(workMs, *reported) : workMs;
}

DfuBootloaderDevice::Outcome DfuBootloaderDevice::GetStatus(std::vector<std::uint8_t>* data) {
    const auto now = Now();
    switch (state_) {
        case State::DnloadSync: {
            unsigned workMs = 0;
            After after = After::Nothing;
            // The flash changes here, before the busy time starts. A failure is kept in
            // busyOutcome_ while the answer still says OK, so the host sees the error once the
            // work is over.
            busyOutcome_ = Execute(&workMs, &after);
            // The plug is pulled instead of answering: `data` stays empty and Control unplugs the
            // device.
            if (after == After::UnplugSelf) return {BusStatus::Disconnected, after};
            busyUntil_ = now + std::chrono::milliseconds(workMs);
            // Refilled for each block, so the configured number of stalls comes with every one.
            busyStallsLeft_ = options_.faults.busyStatusStalls;
            state_ = State::DnBusy;
            *data = StatusReply(Status::Ok, ReportedPollMs(workMs), state_);
            // A reset (option bytes, read unprotect) follows the answer.
            return {BusStatus::Ok, after};
        }
        case State::DnBusy: return AnswerWhileBusy(now, data);
        case State::ManifestSync: return StartManifestation(data);
        // Other states, dfuERROR among them, answer without a wait and stay as they are.
        default: *data = StatusReply(status_, 0, state_); return {};
    }
}

DfuBootloaderDevice::Outcome DfuBootloaderDevice::AnswerWhileBusy(Clock::time_point now,
                                                                  std::vector<std::uint8_t>* data) {
    const auto& faults = options_.faults;
    // A stuck device never leaves this branch, however much time passes.
    if (faults.stuckBusy || now < busyUntil_) {
        // Some ROMs cannot answer while their flash is busy.
        if (!faults.stuckBusy && busyStallsLeft_ > 0) {
            // Unlike StallInState this keeps dfuDNBUSY, so a host that simply asks again can carry
            // on.
            --busyStallsLeft_;
            return {BusStatus::Stall, After::Nothing};
        }
        // Rounded up: 0.4 ms left is reported as 1, since 0 would invite a poll before the work is
        // over. A stuck device reports the write time instead, because its busyUntil_ may be long
        // past.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(busyUntil_ - now).count();
        const unsigned pollMs =
            faults.stuckBusy ? options_.pollTimes.writeMs : static_cast<unsigned>(std::max<long long>(left, 0));
        *data = StatusReply(Status::Ok, ReportedPollMs(pollMs), state_);
        return {};
    }
    // The result kept by GetStatus surfaces here; dfuDNBUSY turns into idle or error in this same
    // answer.
    status_ = busyOutcome_;
    state_ = status_ == Status::Ok ? State::DnloadIdle : State::DfuError;
    *data = StatusReply(status_, 0, state_);
    return {};
}

// Not manifestation tolerant: the device resets into the application, after
// answering or (the fault) before.
DfuBootloaderDevice::Outcome DfuBootloaderDevice::StartManifestation(std::vector<std::uint8_t>* data) {
    state_ = State::Manifest;
    // The fault value is the bus status the host gets in place of an answer. Both ways end in
    // After::Leave, so Control hands on the image either way.
    if (const auto reset = options_.faults.resetAtManifestation) return {*reset, After::Leave};
    *data = StatusReply(Status::Ok, workTimes_.CommandMs(), state_);
    return {BusStatus::Ok, After::Leave};
}

// The work time is set before a step can fail, so a refused block keeps the host waiting like a
// good one.
dfu::Status DfuBootloaderDevice::Execute(unsigned* workMs, After* after) {
    if (pending_.block == dfu::kCommandBlock) return ExecuteCommand(pending_.bytes, workMs, after);
    *workMs = workTimes_.WriteMs(pending_.bytes.size());
    return ExecuteWrite(pending_.block, pending_.bytes, after);
}

dfu::Status DfuBootloaderDevice::ExecuteCommand(const std::vector<std::uint8_t>& bytes, unsigned* workMs,
                                                After* after) {
    auto& target = Active();
    *workMs = workTimes_.CommandMs();
    switch (bytes[0]) {
        case dfu::kCmdSetAddress: {
            const std::uint32_t address = LittleEndian32(&bytes[1]);
            // The addressed byte itself must lie in the active target; on failure the old pointer
            // stays.
            if (!target.flash.Contains(address, 1)) return Status::ErrTarget;
            addressPointer_ = address;
            return Status::Ok;
        }
        case dfu::kCmdErase: return ExecuteErase(bytes, workMs);
        case dfu::kCmdReadUnprotect: {
            // Lifting read protection wipes the flash and resets, as on the ROM.
            std::uint32_t wiped = 0;
            // Goes through the targets, not just the active one, and judges each by its own
            // letter; sector types are not consulted here, unlike in ExecuteErase.
            for (auto& t : options_.targets) {
                if (!Allows(t.attributes, kErasable)) continue;
                t.flash.EraseAll();
                wiped += t.flash.size();
            }
            *workMs = workTimes_.MassEraseMs(wiped);
            *after = After::Leave;
            return Status::Ok;
        }
        default: return Status::Ok;
    }
}

dfu::Status DfuBootloaderDevice::ExecuteErase(const std::vector<std::uint8_t>& bytes, unsigned* workMs) {
    auto& target = Active();
    FlashModel& flash = target.flash;
    const bool mass = bytes.size() == 1;
    // The address may point anywhere into the sector. One outside the flash finds no sector and is
    // timed as size 0, which under real timing still costs the shortest erase.
    const auto sector = mass ? std::nullopt : flash.SectorAt(LittleEndian32(&bytes[1]));
    *workMs = mass ? workTimes_.MassEraseMs(flash.size()) : workTimes_.SectorEraseMs(sector ? sector->size : 0);
    // A target that cannot be erased is reported ahead of the injected error, and both return
    // before a byte has changed.
    if (!Allows(target.attributes, kErasable)) return Status::ErrTarget;
    if (options_.faults.eraseError) return *options_.faults.eraseError;
    if (mass) {
        // All or nothing: one protected sector refuses the whole mass erase.
        if (!AllSectorsAllow(target, flash.base(), flash.size(), kErasable)) return Status::ErrTarget;
        flash.EraseAll();
        return Status::Ok;
    }
    // A sector its type protects from erasing is refused, not erased.
    if (!sector || !AllSectorsAllow(target, sector->address, 1, kErasable)) return Status::ErrTarget;
    return flash.EraseSector(sector->address) == FlashResult::Ok ? Status::Ok : Status::ErrTarget;
}

dfu::Status DfuBootloaderDevice::ExecuteWrite(std::uint16_t block, const std::vector<std::uint8_t>& bytes,
                                              After* after) {
    const auto& faults = options_.faults;
    // The count covers successful writes. With a limit of 3, three blocks succeed and the fourth
    // fails, as do later ones, because the count no longer grows.
    if (faults.downloadError && blocksWritten_ >= faults.downloadErrorAfterBlocks) return *faults.downloadError;
    auto& target = Active();
    if (!Allows(target.attributes, kWritable)) return Status::ErrTarget;
    const std::uint64_t address = BlockAddress(addressPointer_, block, options_.transferSize);
    // Checked before the casts below, which would wrap the address to a low one.
    if (address > 0xFFFFFFFFu) return Status::ErrAddress;
    if (!AllSectorsAllow(target, static_cast<std::uint32_t>(address), bytes.size(), kWritable)) {
        return Status::ErrTarget;
    }
    // Option bytes are reprogrammed as a whole, then loaded by a reset.
    const auto write = target.optionBytes ? &FlashModel::Reprogram : &FlashModel::Write;
    // Write demands erased bytes and Reprogram does not, so an error for unerased flash arises
    // with ordinary targets. A range outside the flash passes the sector check above and is caught
    // here as an address error.
    switch ((target.flash.*write)(static_cast<std::uint32_t>(address), bytes.data(), bytes.size())) {
        case FlashResult::OutOfRange: return Status::ErrAddress;
        case FlashResult::NotErased: return Status::ErrWrite;
        case FlashResult::Ok: break;
    }
    ++blocksWritten_;
    if (target.optionBytes) *after = After::Leave;
    // Comes last so that a pulled plug overrides the option-byte reset. The block is already in
    // flash by then, and limits 0 and 1 both act on the first one.
    if (faults.unplugAfterBlocks && blocksWritten_ >= *faults.unplugAfterBlocks) *after = After::UnplugSelf;
    return Status::Ok;
}

std::vector<std::uint8_t> DfuBootloaderDevice::DeviceDescriptor() const {
    // The first byte announces the length; the pieces appended here, 2 + 2 + 4 + 6 + 4, must keep
    // adding up to it.
    std::vector<std::uint8_t> d{18, dfu::kDeviceDescriptor};
    PutU16(d, 0x0200);             // bcdUSB
    d.insert(d.end(), {0, 0, 0, 64});  // class, subclass, protocol (per interface), bMaxPacketSize0
    PutU16(d, options_.vendorId);
    PutU16(d, options_.productId);
    PutU16(d, kDeviceRelease);
    d.insert(d.end(), {kManufacturerString, kProductString, kSerialString, 1});
    return d;
}

// Served alone by Standard and embedded in the configuration descriptor, so a host reads the same
// transfer size from both.
std::vector<std::uint8_t> DfuBootloaderDevice::FunctionalDescriptor() const {
    std::vector<std::uint8_t> d{9, dfu::kFunctionalDescriptor,
                                dfu::kCanDownload | dfu::kCanUpload | dfu::kWillDetach};
    PutU16(d, options_.detachTimeoutMs);
    PutU16(d, options_.transferSize);
    PutU16(d, options_.dfuVersion);
    return d;
}

std::vector<std::uint8_t> DfuBootloaderDevice::ConfigurationDescriptor() const {
    // Bytes 2 and 3 are the total length, unknown until the rest is appended and filled in at the
    // end.
    std::vector<std::uint8_t> d{9, dfu::kConfigurationDescriptor, 0, 0, 1, 1, 0, 0xC0, 50};
    for (std::size_t alt = 0; alt < options_.targets.size(); ++alt) {
        // One alternate setting of interface 0 for each target, so the alternate number is also
        // the index into targets.
        d.insert(d.end(), {9, dfu::kInterfaceDescriptor, 0, static_cast<std::uint8_t>(alt), 0,
                           dfu::kInterfaceClassApplicationSpecific, dfu::kInterfaceSubclassDfu,
                           dfu::kInterfaceProtocolDfuMode, static_cast<std::uint8_t>(kFirstLayoutString + alt)});
    }
    const auto functional = FunctionalDescriptor();
    d.insert(d.end(), functional.begin(), functional.end());
    // With two targets the total is 9 + 2 * 9 + 9 = 36, stored as 24 00.
    d[2] = static_cast<std::uint8_t>(d.size());
    d[3] = static_cast<std::uint8_t>(d.size() >> 8);
    return d;
}

void DfuBootloaderDevice::Unplugged() {
    std::lock_guard<std::mutex> lock(mutex_);
    gone_ = true;
}

// Both steps happen under one lock, so no request is answered with the state left from before the
// unplug.
void DfuBootloaderDevice::Plugged() {
    std::lock_guard<std::mutex> lock(mutex_);
    gone_ = false;
    Restart();
}

void DfuBootloaderDevice::BusReset() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Restart tells standard_ that it is enumerated, so the Reset below has to follow it. A device
    // that is gone stays gone: gone_ is not touched.
    Restart();
    // Reset, not yet enumerated again: the host configures it next.
    standard_.Reset();
}

// The caller holds mutex_. Faults and largestDownload_ survive, but the block count starts again,
// so faults that count blocks do so from each restart.
void DfuBootloaderDevice::Restart() {
    standard_.Enumerated();
    state_ = State::DfuIdle;
    status_ = Status::Ok;
    alternate_ = 0;
    addressPointer_ = options_.targets[0].flash.base();
    pending_ = {};
    blocksWritten_ = 0;
}

// Returns a copy made under the lock, which the caller can examine while requests go on. An
// alternate beyond the last target throws std::out_of_range.
FlashModel DfuBootloaderDevice::Flash(std::size_t alternate) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return options_.targets.at(alternate).flash;
}

dfu::State DfuBootloaderDevice::state() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_;
}

dfu::Status DfuBootloaderDevice::status() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return status_;
}

std::size_t DfuBootloaderDevice::largestDownload() const {
    std::lock_guard lock(mutex_);
    return largestDownload_;
}

// Takes effect with the next request; stalls already loaded into busyStallsLeft_ for a running
// block still count down.
void DfuBootloaderDevice::SetFaults(DfuFaults faults) {
    std::lock_guard<std::mutex> lock(mutex_);
    options_.faults = std::move(faults);
}

}  // namespace qv::sim
