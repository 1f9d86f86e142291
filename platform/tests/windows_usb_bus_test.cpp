// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The Windows USB backend's listing and opening, against the fake system
// calls: which interfaces are ours, which road an open takes, and why an
// open gives no device.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../src/win/usb_win_bus.h"
#include "fake_windows_usb_calls.h"

namespace qv::platform {
namespace {

// Drives the bus made by MakeWindowsUsbBus through a fake that each test scripts with interfaces,
// driver services and errors, and whose log of calls it reads back. A listing filters the
// interfaces and remembers the driver service of each path; an open uses that service to choose
// between WinUSB and the instrument driver, and looks it up only when the path is not remembered.
// Whether ListInterfaces ran before Open therefore changes which calls are made. Tests clear the
// log between steps so that one step's calls don't count in the next. The fake is declared before
// the bus and so outlives it.
constexpr const char* kScopeA = "\\\\?\\usb#vid_0483&pid_7a10#6&1a2b&0&1#{4b6c73b2-015b-4855-8bb1-a7a6c03afa88}";
// Differs from kScopeA in a single digit, as two instruments of the same model would, so only the
// full path tells them apart.
constexpr const char* kScopeB = "\\\\?\\usb#vid_0483&pid_7a10#6&1a2b&0&2#{4b6c73b2-015b-4855-8bb1-a7a6c03afa88}";
constexpr const char* kDfu = "\\\\?\\usb#vid_0483&pid_df11#336a#{3fe809ab-fb91-4cb5-a643-69670d52366e}";

// Keeps the order of the infos, so comparing the result checks the order of a listing as well as
// its content.
std::vector<std::string> Paths(const std::vector<UsbInterfaceInfo>& infos) {
    std::vector<std::string> paths;
    for (const auto& info : infos) {
        paths.push_back(info.path);
    }
    return paths;
}

TEST(WindowsUsbListing, KeepsTheInstrumentPathsThatCarryTheHardwareIdAsWrittenInEnumerationOrder) {
    FakeWindowsUsbCalls calls;
    // Three of the five entries drop out: the one with its hardware id in capitals, since the
    // match is case-sensitive, the one with an empty path, and the one with another vendor id.
    // kScopeB stands before kScopeA, so a sorted result would fail.
    calls.instruments = {
        {kScopeB, "QV oscilloscope", "qvusb"},
        {"\\\\?\\USB#VID_0483&PID_7A10#6&1a2b&0&3#{4b6c73b2-015b-4855-8bb1-a7a6c03afa88}", "", "qvusb"},
        {"", "detail unreadable", ""},
        {"\\\\?\\usb#vid_1234&pid_7a10#1#{4b6c73b2-015b-4855-8bb1-a7a6c03afa88}", "another device", ""},
        {kScopeA, "", "WinUSB"},
    };
    auto bus = MakeWindowsUsbBus(calls);
    const auto found = bus->ListInterfaces(UsbInterfaceClass::Instrument);
    EXPECT_EQ(Paths(found), (std::vector<std::string>{kScopeB, kScopeA}));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].description, "QV oscilloscope");
    // An interface without a description gets a default text for its class.
    EXPECT_EQ(found[1].description, "instrument interface");
    // One enumeration of the class asked for, with no DFU enumeration and no open on the way.
    EXPECT_EQ(calls.log, (std::vector<std::string>{"list instrument"}));
}

TEST(WindowsUsbListing, DfuInterfacesAreListedUnderTheirOwnClassWhateverTheirHardwareId) {
    FakeWindowsUsbCalls calls;
    calls.instruments = {{kScopeA, "QV oscilloscope", "qvusb"}};
    // The product id df11 would not pass the instrument filter; here membership of the class is
    // enough.
    calls.dfuDevices = {{kDfu, "", "WinUSB"}};
    auto bus = MakeWindowsUsbBus(calls);
    const auto found = bus->ListInterfaces(UsbInterfaceClass::Dfu);
    EXPECT_EQ(Paths(found), (std::vector<std::string>{kDfu}));
    EXPECT_EQ(found.at(0).description, "DFU interface");
    EXPECT_EQ(calls.log, (std::vector<std::string>{"list dfu"}));
}

TEST(WindowsUsbListing, ADeviceSetThatCannotBeHadMakesTheBusUnreachableUntilOneCan) {
    FakeWindowsUsbCalls calls;
    calls.listFails = true;
    // An arbitrary code. The fake words any code as "system text N", which lets the test follow
    // the number into the message.
    calls.listError = 13;
    auto bus = MakeWindowsUsbBus(calls);
    EXPECT_TRUE(bus->ListInterfaces(UsbInterfaceClass::Instrument).empty());
    EXPECT_EQ(bus->WhyUnreachable(), "SetupDiGetClassDevs: system text 13 (error 13)");
    calls.listFails = false;
    // This listing is empty too, but it succeeded, and success is what clears the reason.
    EXPECT_TRUE(bus->ListInterfaces(UsbInterfaceClass::Instrument).empty());
    EXPECT_EQ(bus->WhyUnreachable(), "");
}

struct RoadCase {
    const char* service;
    WinUsbRoad road;
};

class WindowsUsbRoadChoice : public ::testing::TestWithParam<RoadCase> {};

TEST_P(WindowsUsbRoadChoice, OnlyTheWinUsbServiceGivesTheWinUsbRoad) {
    EXPECT_EQ(RoadOfDriverService(GetParam().service), GetParam().road);
}

// Letter case is ignored but the whole name must match: "WinUSBx" and "WinUS" would catch a
// comparison that stops at the shorter of the two names. Unknown and empty names go to the
// instrument driver.
INSTANTIATE_TEST_SUITE_P(Services, WindowsUsbRoadChoice,
                         ::testing::Values(RoadCase{"WinUSB", WinUsbRoad::WinUsb},
                                           RoadCase{"winusb", WinUsbRoad::WinUsb},
                                           RoadCase{"WINUSB", WinUsbRoad::WinUsb},
                                           RoadCase{"qvusb", WinUsbRoad::InstrumentDriver},
                                           RoadCase{"WinUSBx", WinUsbRoad::InstrumentDriver},
                                           RoadCase{"WinUS", WinUsbRoad::InstrumentDriver},
                                           RoadCase{"libusbK", WinUsbRoad::InstrumentDriver},
                                           RoadCase{"", WinUsbRoad::InstrumentDriver}));

TEST(WindowsUsbOpen, TheListedDriverServiceChoosesTheRoadWithoutAnotherLookup) {
    FakeWindowsUsbCalls calls;
    // Same vendor and product id but different services, so only the service can explain the two
    // roads taken below.
    calls.instruments = {{kScopeA, "", "qvusb"}, {kScopeB, "", "WinUSB"}};
    auto bus = MakeWindowsUsbBus(calls);
    // Called for its effect: the bus now remembers a service for both paths.
    bus->ListInterfaces(UsbInterfaceClass::Instrument);
    std::uint8_t request[10] = {};

    calls.log.clear();
    auto driver = bus->Open(kScopeA);
    ASSERT_NE(driver, nullptr);
    EXPECT_TRUE(driver->BulkWrite(request, sizeof request, 1000).ok());
    driver.reset();
    EXPECT_EQ(calls.log.front(), std::string("open ") + kScopeA);
    // The 10 bytes fit into one piece.
    EXPECT_EQ(calls.LogFrom("piece").front(), "piece write 10");

    calls.log.clear();
    auto winusb = bus->Open(kScopeB);
    ASSERT_NE(winusb, nullptr);
    EXPECT_TRUE(winusb->BulkWrite(request, sizeof request, 1000).ok());
    // Destroying the device before the log is read brings in its last two entries. The WinUSB
    // handle is freed before the file handle it was made from is closed.
    winusb.reset();
    // The write's limit of 1000 is set as a policy before the 10 bytes go out.
    EXPECT_EQ(calls.log, (std::vector<std::string>{std::string("open ") + kScopeB, "winusb init", "policy 1 1000",
                                                   "pipe write 1 10", "winusb free", "close"}));
    EXPECT_EQ(calls.serviceLookups, 0);
}

TEST(WindowsUsbOpen, APathNeverListedIsLookedUpOnceAndALookupThatFailsMeansTheDriversRoad) {
    FakeWindowsUsbCalls calls;
    calls.unlistedServices[kScopeB] = "WinUSB";
    auto bus = MakeWindowsUsbBus(calls);
    // The returned device is a temporary that is destroyed at the end of the statement, so the
    // next line opens the path afresh. Two opens give two "winusb init" entries but one lookup:
    // the first answer is remembered.
    EXPECT_NE(bus->Open(kScopeB), nullptr);
    EXPECT_NE(bus->Open(kScopeB), nullptr);
    EXPECT_EQ(calls.serviceLookups, 1);
    EXPECT_EQ(std::count(calls.log.begin(), calls.log.end(), "winusb init"), 2);

    calls.log.clear();
    // No service is scripted for kScopeA, so the lookup fails. The open still succeeds, without
    // WinUSB.
    EXPECT_NE(bus->Open(kScopeA), nullptr);
    EXPECT_EQ(std::count(calls.log.begin(), calls.log.end(), "winusb init"), 0);
}

TEST(WindowsUsbOpen, APathThatCannotBeOpenedIsLookedUpAgainNextTime) {
    FakeWindowsUsbCalls calls;
    calls.instruments = {{kScopeA, "", "qvusb"}};
    auto bus = MakeWindowsUsbBus(calls);
    bus->ListInterfaces(UsbInterfaceClass::Instrument);
    calls.openErrors[kScopeA] = win32_error::kFileNotFound;
    EXPECT_EQ(bus->Open(kScopeA), nullptr);
    // Plugged in again at the same place, now bound to WinUSB.
    calls.openErrors.clear();
    calls.unlistedServices[kScopeA] = "WinUSB";
    EXPECT_NE(bus->Open(kScopeA), nullptr);
    // The failed open made the bus forget the listed "qvusb". Had it been kept, there would be no
    // lookup and no "winusb init", and the device would be driven the wrong way.
    EXPECT_EQ(calls.serviceLookups, 1);
    EXPECT_EQ(std::count(calls.log.begin(), calls.log.end(), "winusb init"), 1);
}

struct RefusalCase {
    const char* name;
    Win32Error error;
    Status status;
};

class WindowsUsbOpenRefused : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(WindowsUsbOpenRefused, SaysWhyInTheSystemsWords) {
    const RefusalCase& c = GetParam();
    FakeWindowsUsbCalls calls;
    // This path was never listed, so the reason must come from the open itself and needs no
    // earlier listing.
    calls.openErrors[kScopeA] = c.error;
    auto bus = MakeWindowsUsbBus(calls);
    UsbOpenFailure why;
    EXPECT_EQ(bus->Open(kScopeA, &why), nullptr);
    EXPECT_EQ(why.status, c.status);
    EXPECT_EQ(why.detail, "CreateFile: system text " + std::to_string(c.error) + " (error " +
                              std::to_string(c.error) + ")");
    EXPECT_EQ(std::count(calls.log.begin(), calls.log.end(), "close"), 0) << "nothing was opened to close";
}

// Absent devices give NoDevice, and both ways of being held by someone else give Busy. 87 stands
// for the codes without a meaning of their own here, which end as OpenFailed.
INSTANTIATE_TEST_SUITE_P(CreateFileErrors, WindowsUsbOpenRefused,
                         ::testing::Values(RefusalCase{"gone", win32_error::kFileNotFound, Status::NoDevice},
                                           RefusalCase{"not_connected", win32_error::kDeviceNotConnected,
                                                       Status::NoDevice},
                                           RefusalCase{"held_elsewhere", win32_error::kAccessDenied, Status::Busy},
                                           RefusalCase{"shared_wrongly", win32_error::kSharingViolation,
                                                       Status::Busy},
                                           RefusalCase{"anything_else", 87, Status::OpenFailed}),
                         [](const auto& info) { return info.param.name; });

TEST(WindowsUsbOpen, AWinUsbInterfaceThatWinUsbRefusesIsClosedAgain) {
    FakeWindowsUsbCalls calls;
    calls.dfuDevices = {{kDfu, "", "WinUSB"}};
    // The file opens and only the WinUSB step after it fails, so at that moment there is a handle
    // to give back. Left open, it could keep the interface from being opened again.
    calls.winUsbFails = true;
    calls.winUsbError = win32_error::kInvalidFunction;
    auto bus = MakeWindowsUsbBus(calls);
    bus->ListInterfaces(UsbInterfaceClass::Dfu);
    UsbOpenFailure why;
    EXPECT_EQ(bus->Open(kDfu, &why), nullptr);
    EXPECT_EQ(why.status, Status::OpenFailed);
    EXPECT_EQ(why.detail, "WinUsb_Initialize: system text 1 (error 1)");
    EXPECT_EQ(calls.log.back(), "close");
}

TEST(WindowsUsbOpen, ADfuInterfaceOnAnotherDriverIsRefusedForWantOfControlTransfers) {
    FakeWindowsUsbCalls calls;
    // Neither WinUSB nor the instrument driver, so the name would lead to the road that carries no
    // control transfers, and DFU works through those.
    calls.dfuDevices = {{kDfu, "", "STTub30"}};
    auto bus = MakeWindowsUsbBus(calls);
    bus->ListInterfaces(UsbInterfaceClass::Dfu);
    UsbOpenFailure why;
    EXPECT_EQ(bus->Open(kDfu, &why), nullptr);
    EXPECT_EQ(why.status, Status::OpenFailed);
    // Only the quoted driver name is checked, which leaves the rest of the wording free to change.
    EXPECT_NE(why.detail.find("\"STTub30\""), std::string::npos) << why.detail;
    EXPECT_EQ(calls.log.back(), "close");

    // A new listing replaces the remembered service, so the same bus can open the same path once
    // its driver has changed.
    calls.dfuDevices = {{kDfu, "", "WinUSB"}};
    bus->ListInterfaces(UsbInterfaceClass::Dfu);
    EXPECT_NE(bus->Open(kDfu), nullptr);
}

}  // namespace
}  // namespace qv::platform
