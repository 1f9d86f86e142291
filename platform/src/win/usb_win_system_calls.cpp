// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The real SetupAPI, file and WinUSB calls of the Windows USB backend. Paths
// and texts cross this file as UTF-8 and meet the system as UTF-16, so no
// code page stands between a device path and CreateFile.
#ifdef _WIN32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// clang-format off: the SetupAPI and WinUSB headers need <windows.h> first.
#include <setupapi.h>
#include <winusb.h>
#include <usb.h>
// clang-format on

#include <vector>

#include "usb_win_calls.h"

namespace qv::platform {
namespace {

namespace e = win32_error;
// ERROR_NO_SUCH_DEVICE (433) is newer than mingw-w64's headers.
static_assert(e::kInvalidFunction == ERROR_INVALID_FUNCTION && e::kFileNotFound == ERROR_FILE_NOT_FOUND &&
              e::kPathNotFound == ERROR_PATH_NOT_FOUND && e::kAccessDenied == ERROR_ACCESS_DENIED &&
              e::kInvalidHandle == ERROR_INVALID_HANDLE && e::kBadCommand == ERROR_BAD_COMMAND &&
              e::kGenFailure == ERROR_GEN_FAILURE && e::kSharingViolation == ERROR_SHARING_VIOLATION &&
              e::kSemTimeout == ERROR_SEM_TIMEOUT && e::kMoreData == ERROR_MORE_DATA &&
              e::kOperationAborted == ERROR_OPERATION_ABORTED &&
              e::kIoPending == ERROR_IO_PENDING && e::kDeviceNotConnected == ERROR_DEVICE_NOT_CONNECTED);

// Carries out the backend's calls on SetupAPI, overlapped files and WinUSB, turning handles, texts
// and errors into the plain types of the interface. Listing walks a device set and copies out
// path, description and service before the set is destroyed. An opened file serves either pieces,
// each started, waited for and asked for its result, or a WinUSB interface made on top of it.
// Failures come back as a false or null result, and where the call has an error parameter,
// GetLastError is read straight after the failing call.
constexpr UCHAR kStringDescriptorType = 3;
constexpr USHORT kEnglishUnitedStates = 0x0409;
constexpr std::uint8_t kEndpointIn = 0x80;

// Asks for the size first, then converts. Empty text returns early because the system call refuses
// a length of 0. The length is given explicitly, so `count` holds no terminator; the wstring
// brings its own.
std::wstring Wide(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    const int count = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(count > 0 ? count : 0), L'\0');
    if (count > 0) {
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), count);
    }
    return wide;
}

// With length -1 the count includes the terminator: "abc" gives 4, and the text is cut back to 3.
// A count of 1 is an empty text and 0 a failure; both give an empty string.
std::string Utf8(const wchar_t* text) {
    const int count = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (count <= 1) {
        return {};
    }
    std::string utf8(static_cast<std::size_t>(count), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), count, nullptr, nullptr);
    utf8.resize(static_cast<std::size_t>(count - 1));
    return utf8;
}

GUID ToGuid(const WinInterfaceClass& cls) {
    GUID guid{};
    guid.Data1 = cls.data1;
    guid.Data2 = cls.data2;
    guid.Data3 = cls.data3;
    for (int i = 0; i < 8; ++i) {
        guid.Data4[i] = cls.data4[i];
    }
    return guid;
}

// The interface's path, and in `device` the device it belongs to; empty when
// the detail cannot be read.
std::string InterfacePath(HDEVINFO set, SP_DEVICE_INTERFACE_DATA& iface, SP_DEVINFO_DATA& device) {
    // This call has no buffer and is expected to fail; only the size it reports in `required`
    // matters.
    DWORD required = 0;
    SetupDiGetDeviceInterfaceDetailW(set, &iface, nullptr, 0, &required, nullptr);
    if (required < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) {
        return {};
    }
    // Kept in whole detail records so the record's alignment holds.
    std::vector<SP_DEVICE_INTERFACE_DETAIL_DATA_W> storage(required / sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W) + 1);
    // The division plus one never falls short of `required`: with a record of 8 bytes and 190
    // required, 24 records give 192.
    SP_DEVICE_INTERFACE_DETAIL_DATA_W* detail = storage.data();
    // The size of the fixed record, not of the whole buffer; SetupAPI refuses any other value. The
    // path runs on past the record into the rest of the storage.
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
    device.cbSize = sizeof device;
    if (!SetupDiGetDeviceInterfaceDetailW(set, &iface, detail, required, nullptr, &device)) {
        return {};
    }
    return Utf8(detail->DevicePath);
}

// A text property of the device node; empty when it cannot be read.
std::string DeviceText(HDEVINFO set, SP_DEVINFO_DATA& device, DWORD property) {
    // Zeroed, and offered to the call one character short (255 of 256), so the text ends in a
    // terminator even if the stored property has none. A longer property makes the call fail and
    // reads as empty.
    wchar_t text[256] = {};
    DWORD type = 0;
    if (!SetupDiGetDeviceRegistryPropertyW(set, &device, property, &type, reinterpret_cast<BYTE*>(text),
                                           sizeof text - sizeof(wchar_t), nullptr) ||
        type != REG_SZ) {
        return {};
    }
    return Utf8(text);
}

// The system writes to the OVERLAPPED record and uses the caller's buffer while the I/O runs, so
// the piece and that buffer must both stay in place until Result has returned. The piece owns its
// event but not the file.
class SystemPiece final : public WinOverlappedPiece {
public:
    SystemPiece(HANDLE file, WinPieceDirection direction, std::uint8_t* data, std::uint32_t length, HANDLE event)
        : file_(file), direction_(direction), data_(data), length_(length) {
        overlapped_.hEvent = event;
    }
    ~SystemPiece() override { CloseHandle(overlapped_.hEvent); }

    bool Start(Win32Error& error) override {
        // The byte count is left null because an overlapped transfer reports it through Result. An
        // I/O that finishes at once also sets the event, so the caller can go on to Wait whether
        // this gives true or kIoPending.
        const BOOL done = direction_ == WinPieceDirection::Read
                              ? ReadFile(file_, data_, length_, nullptr, &overlapped_)
                              : WriteFile(file_, data_, length_, nullptr, &overlapped_);
        if (!done) {
            error = GetLastError();
        }
        return done != FALSE;
    }

    WinWaitEnd Wait(unsigned timeoutMs) override {
        // A limit of 0 only looks at the event and returns; the largest 32-bit value is INFINITE
        // and waits without limit.
        switch (WaitForSingleObject(overlapped_.hEvent, timeoutMs)) {
            case WAIT_OBJECT_0: return WinWaitEnd::Signalled;
            case WAIT_TIMEOUT: return WinWaitEnd::TimedOut;
            default: return WinWaitEnd::Failed;
        }
    }

    // Only asks for the cancel and does not wait for it. Result must follow before the buffer is
    // given up, and it may still report success if the I/O finished first.
    void Cancel() override { CancelIoEx(file_, &overlapped_); }

    bool Result(std::uint32_t& bytes, Win32Error& error) override {
        DWORD moved = 0;
        // TRUE makes this wait until the I/O has ended, which is what lets a cancelled piece be
        // destroyed afterwards.
        const BOOL ok = GetOverlappedResult(file_, &overlapped_, &moved, TRUE);
        bytes = moved;
        if (!ok) {
            error = GetLastError();
        }
        return ok != FALSE;
    }

private:
    HANDLE file_;
    WinPieceDirection direction_;
    std::uint8_t* data_;
    std::uint32_t length_;
    OVERLAPPED overlapped_{};
};

class SystemCalls final : public WindowsUsbCalls {
public:
    bool ListPresentInterfaces(const WinInterfaceClass& cls, std::vector<WinListedInterface>& out,
                               Win32Error& error) override {
        const GUID guid = ToGuid(cls);
        HDEVINFO set = SetupDiGetClassDevsW(&guid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
        // SetupAPI marks a failed set with INVALID_HANDLE_VALUE, not null.
        if (set == INVALID_HANDLE_VALUE) {
            error = GetLastError();
            return false;
        }
        for (DWORD index = 0;; ++index) {
            SP_DEVICE_INTERFACE_DATA iface{};
            iface.cbSize = sizeof iface;
            if (!SetupDiEnumDeviceInterfaces(set, nullptr, &guid, index, &iface)) {
                break;
            }
            WinListedInterface one;
            SP_DEVINFO_DATA device{};
            one.path = InterfacePath(set, iface, device);
            // `device` is filled only when the path was read, so the properties are asked for only
            // then. An entry without a path is still listed, and the bus skips it.
            if (!one.path.empty()) {
                one.description = DeviceText(set, device, SPDRP_DEVICEDESC);
                one.driverService = DeviceText(set, device, SPDRP_SERVICE);
            }
            out.push_back(std::move(one));
        }
        SetupDiDestroyDeviceInfoList(set);
        return true;
    }

    bool DriverServiceOf(const std::string& path, std::string& service) override {
        // Starts from an empty set and adds just the one interface, so no other device is
        // enumerated.
        HDEVINFO set = SetupDiCreateDeviceInfoList(nullptr, nullptr);
        if (set == INVALID_HANDLE_VALUE) {
            return false;
        }
        SP_DEVICE_INTERFACE_DATA iface{};
        iface.cbSize = sizeof iface;
        SP_DEVINFO_DATA device{};
        // The order matters: opening fills `iface`, and InterfacePath is called for the `device`
        // it fills as much as for the path. `service` is left untouched when either fails.
        const bool found = SetupDiOpenDeviceInterfaceW(set, Wide(path).c_str(), 0, &iface) &&
                           !InterfacePath(set, iface, device).empty();
        if (found) {
            service = DeviceText(set, device, SPDRP_SERVICE);
        }
        SetupDiDestroyDeviceInfoList(set);
        return found;
    }

    WinFileHandle OpenOverlapped(const std::string& path, Win32Error& error) override {
        // The overlapped flag is needed by both roads: pieces run with a time limit, and
        // WinUsb_Initialize requires a handle opened with it.
        HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
        // CreateFile's failure value is turned into null, which is the interface's sign for no
        // handle.
        if (file == INVALID_HANDLE_VALUE) {
            error = GetLastError();
            return nullptr;
        }
        return file;
    }

    void Close(WinFileHandle file) override { CloseHandle(file); }

    std::unique_ptr<WinOverlappedPiece> NewPiece(WinFileHandle file, WinPieceDirection direction,
                                                 std::uint8_t* data, std::uint32_t length,
                                                 Win32Error& error) override {
        // Manual reset and not yet signalled. The event stays set after Wait has seen it, so
        // GetOverlappedResult can still rely on it.
        HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (event == nullptr) {
            error = GetLastError();
            return nullptr;
        }
        // The piece takes over the event and closes it when destroyed.
        return std::make_unique<SystemPiece>(file, direction, data, length, event);
    }

    WinUsbInterface WinUsbInitialize(WinFileHandle file, Win32Error& error) override {
        WINUSB_INTERFACE_HANDLE usb = nullptr;
        if (!WinUsb_Initialize(file, &usb)) {
            error = GetLastError();
            return nullptr;
        }
        return usb;
    }

    // Does not close the file beneath; that takes a Close of its own, after this.
    void WinUsbFree(WinUsbInterface usb) override { WinUsb_Free(usb); }

    bool WinUsbBulkPipes(WinUsbInterface usb, WinUsbPipes& out) override {
        USB_INTERFACE_DESCRIPTOR settings{};
        if (!WinUsb_QueryInterfaceSettings(usb, 0, &settings)) {
            return false;
        }
        for (UCHAR i = 0; i < settings.bNumEndpoints; ++i) {
            WINUSB_PIPE_INFORMATION pipe{};
            if (!WinUsb_QueryPipe(usb, 0, i, &pipe) || pipe.PipeType != UsbdPipeTypeBulk) {
                continue;
            }
            const bool in = (pipe.PipeId & kEndpointIn) != 0;
            std::uint8_t& slot = in ? out.bulkIn : out.bulkOut;
            // The first pipe of each direction wins, and 0 marks a free slot, so `out` must arrive
            // zeroed. Bulk pipes 0x81, 0x02 and 0x83 give bulkIn 0x81 and bulkOut 0x02. With no
            // bulk pipes the result is still true and the slots stay 0.
            if (slot == 0) {
                slot = pipe.PipeId;
                if (in) {
                    out.bulkInMaxPacket = pipe.MaximumPacketSize;
                }
            }
        }
        return true;
    }

    bool WinUsbSetPipeTimeout(WinUsbInterface usb, std::uint8_t pipe, unsigned timeoutMs) override {
        // The policy value must be a ULONG. A limit of 0 means that transfers on the pipe never
        // time out.
        ULONG limit = timeoutMs;
        return WinUsb_SetPipePolicy(usb, pipe, PIPE_TRANSFER_TIMEOUT, sizeof limit, &limit) != FALSE;
    }

    bool WinUsbPipeTransfer(WinUsbInterface usb, std::uint8_t pipe, std::uint8_t* data, std::uint32_t length,
                            std::uint32_t& bytes, Win32Error& error) override {
        ULONG moved = 0;
        // The top bit of the pipe address gives the direction: 0x81 reads, 0x02 writes. The null
        // overlapped argument makes the call return only when the transfer has ended, though the
        // file was opened overlapped.
        const BOOL ok = (pipe & kEndpointIn) != 0 ? WinUsb_ReadPipe(usb, pipe, data, length, &moved, nullptr)
                                                  : WinUsb_WritePipe(usb, pipe, data, length, &moved, nullptr);
        // Passed on after a failure too, so the caller sees what was moved before it.
        bytes = moved;
        if (!ok) {
            error = GetLastError();
        }
        return ok != FALSE;
    }

    void WinUsbResetPipe(WinUsbInterface usb, std::uint8_t pipe) override { WinUsb_ResetPipe(usb, pipe); }

    bool WinUsbControl(WinUsbInterface usb, const UsbControlSetup& setup, std::uint8_t* data, std::uint16_t length,
                       std::uint32_t& bytes, Win32Error& error) override {
        WINUSB_SETUP_PACKET packet{};
        packet.RequestType = setup.requestType;
        packet.Request = setup.request;
        packet.Value = setup.value;
        packet.Index = setup.index;
        // Taken from the argument, so the packet and the buffer state the same length.
        packet.Length = length;
        ULONG moved = 0;
        const BOOL ok = WinUsb_ControlTransfer(usb, packet, data, length, &moved, nullptr);
        bytes = moved;
        if (!ok) {
            error = GetLastError();
        }
        return ok != FALSE;
    }

    bool WinUsbSetAlternateSetting(WinUsbInterface usb, std::uint8_t alternate, Win32Error& error) override {
        if (!WinUsb_SetCurrentAlternateSetting(usb, alternate)) {
            error = GetLastError();
            return false;
        }
        return true;
    }

    bool WinUsbStringDescriptor(WinUsbInterface usb, std::uint8_t index, std::vector<std::uint8_t>& raw) override {
        // A descriptor gives its own length in one byte, so 255 is the most it can have.
        UCHAR buffer[255];
        ULONG moved = 0;
        if (!WinUsb_GetDescriptor(usb, kStringDescriptorType, index, kEnglishUnitedStates, buffer, sizeof buffer,
                                  &moved)) {
            return false;
        }
        // Only the bytes received are kept, the two header bytes among them.
        raw.assign(buffer, buffer + moved);
        return true;
    }

    std::string ErrorText(Win32Error error) override {
        wchar_t text[512] = {};
        // Ignoring inserts leaves marks such as %1 in the text, as there are no arguments to fill
        // them. The size counts characters with the terminator, so `length` is at most 511 and
        // text[end] stays in range. On failure it is 0 and the result is empty.
        const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                                            0, text, sizeof text / sizeof text[0], nullptr);
        // The system's texts end in a full stop and a line break.
        DWORD end = length;
        // "Access is denied." with its line break becomes "Access is denied", ready for the error
        // number that WinCallFailureText puts after it.
        while (end > 0 && (text[end - 1] == L'\r' || text[end - 1] == L'\n' || text[end - 1] == L' ' ||
                           text[end - 1] == L'.')) {
            --end;
        }
        text[end] = L'\0';
        return Utf8(text);
    }
};

}  // namespace

// Built on the first call, once even if several threads arrive together. The object holds no data
// of its own, so callers share nothing through it.
WindowsUsbCalls& SystemWindowsUsbCalls() {
    static SystemCalls calls;
    return calls;
}

}  // namespace qv::platform

#endif  // _WIN32
