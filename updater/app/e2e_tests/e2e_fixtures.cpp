// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "e2e_fixtures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <regex>
#include <sstream>

#include "qv/dfu/dfuse_file_writer.h"
#include "qv/sim/dfu_arm_version.h"
#include "qv/sim/dfu_mode_switch.h"
#include "qv/sim/virtual_usb_device.h"

namespace qv::updater::e2e {

namespace {

// Builds the surroundings in which the tests run the updater: folders, firmware files, a simulated
// instrument and an https update service with its own certificates. Folder and socket names carry
// the process id and a counter, so test processes running side by side do not collide. The
// instrument and the service are constructed first and serve once Start succeeds;
// UsbSimEnvironment and UpdaterArguments then tell the child process where to find them.
std::string UniqueName(const std::string& purpose) {
    static std::atomic<int> counter{0};
    return "qv-e2e-" + purpose + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

TempFolder::TempFolder(const std::string& purpose)
    : path_(std::filesystem::path(::testing::TempDir()) / UniqueName(purpose)) {
    // An earlier process with the same id may have left a folder of this name, and the tests count
    // on an empty one.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // The overload with an error code reports failure without throwing; an exception leaving a
    // destructor would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempFolder::Put(const std::string& name, const std::string& bytes) const {
    // The temporary stream is closed at the end of this statement, so the bytes are written before
    // a child process looks for them.
    std::ofstream(path_ / name, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string TempFolder::Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string FpgaBitstream(std::uint8_t version) {
    std::string bits(300, '\xA5');
    // The nine-character marker starts at offset 117, so the version is the single byte at offset
    // 126 and the result is 310 bytes long. Appending it as a char keeps a version of 0, which
    // would end a C string.
    bits.insert(117, std::string("QVFPGAVER") + static_cast<char>(version));
    return bits;
}

std::string ArmDfuFile(const std::string& version) {
    std::vector<std::uint8_t> code = sim::ImageWithArmVersion(24 * 1024, version);
    dfu::DfuFile file;
    // The ids and the flash base address come from the simulator's own constants, so the file
    // matches the simulated boot loader.
    file.vendorId = sim::DfuBootloaderDevice::kVendorId;
    file.productId = sim::DfuBootloaderDevice::kProductId;
    file.images.push_back(dfu::DfuImage{0, true, "Internal Flash", {{sim::FlashModel::kDefaultBase, std::move(code)}}});
    const std::vector<std::uint8_t> bytes = dfu::SerializeDfuFile(file);
    return std::string(bytes.begin(), bytes.end());
}

SimulatedInstrument::SimulatedInstrument(sim::DfuBootloaderOptions bootLoader)
    : socketPath_(::testing::TempDir() + UniqueName("bus") + ".sock"),
      host_(std::make_shared<sim::InstrumentHost>(sim::DefaultInstrumentState(), sim::FaultPlan{}, "E2E-UPDATER")),
      bus_(std::make_unique<sim::VirtualUsbBus>(socketPath_)) {
    // The boot loader is added second because it needs the number AddDevice returned for the
    // instrument. Both are given the same host_, which the version getters also read.
    instrument_ = bus_->AddDevice(std::make_shared<sim::InstrumentUsbDevice>(host_), true);
    bootLoader_ = sim::AddBootLoaderBehind(*bus_, instrument_, host_, std::move(bootLoader));
}

SimulatedInstrument::~SimulatedInstrument() {
    // The bus stops before its socket file is removed.
    bus_->Stop();
    ::unlink(socketPath_.c_str());
}

bool SimulatedInstrument::Start(std::string* error) { return bus_->Start(error); }

std::string SimulatedInstrument::UsbSimEnvironment() const { return "QV_USB_SIM=" + socketPath_; }

std::string SimulatedInstrument::ArmVersion() {
    // The lambda returns by value, so the caller gets a copy and no reference into the
    // instrument's state.
    return host_->With([](sim::Instrument& instrument) { return instrument.state().armVersion; });
}

void SimulatedInstrument::EnterDfuMode() { sim::EnterDfuMode(*bus_, instrument_, bootLoader_); }

int SimulatedInstrument::FpgaVersion() {
    return host_->With([](sim::Instrument& instrument) { return int{instrument.state().fpgaVersion}; });
}

bool MakeTestCertificates(const TempFolder& folder, TestCertificates* certificates, std::string* error) {
    using namespace std::chrono_literals;
    certificates->caFile = folder / "ca.pem";
    certificates->certFile = folder / "server.pem";
    certificates->keyFile = folder / "server.key";
    const std::string caKey = folder / "ca.key";
    const std::string request = folder / "server.csr";
    const std::string extensions = folder / "san.ext";
    folder.Put("san.ext", "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
    const std::vector<std::vector<std::string>> commands = {
        {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2",
         "-subj", "/CN=qv-e2e-test-ca", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
         "keyUsage=critical,keyCertSign,cRLSign", "-keyout", caKey, "-out", certificates->caFile},
        {"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-subj", "/CN=127.0.0.1",
         "-keyout", certificates->keyFile, "-out", request},
        {"x509", "-req", "-in", request, "-CA", certificates->caFile, "-CAkey", caKey, "-CAcreateserial", "-days",
         "2", "-extfile", extensions, "-out", certificates->certFile},
    };
    // The order matters: the last command signs the second one's request with the first one's CA.
    // The first failure therefore ends the sequence, with the paths in certificates already filled
    // in.
    for (const std::vector<std::string>& arguments : commands) {
        const ChildResult result = RunToEnd("openssl", arguments, 30s);
        if (result.exitStatus != 0) {
            *error = "openssl " + arguments[0] + " failed: " + result.err;
            return false;
        }
    }
    return true;
}

// The folder is kept by reference and must outlive this object.
OfferingService::OfferingService(const TempFolder& folder, const std::string& armFile, const std::string& fpgaFile)
    : folder_(folder), armFile_(armFile), fpgaFile_(fpgaFile) {}

OfferingService::~OfferingService() {
    // service_ is null if Start was not called or the certificates could not be made.
    if (service_) service_->Stop();
}

bool OfferingService::Start(std::string* error) {
    if (!MakeTestCertificates(folder_, &certificates_, error)) return false;
    sim::UpdateServiceOptions options;
    options.certFile = certificates_.certFile;
    options.keyFile = certificates_.keyFile;
    options.firmware = {{"LYRAARM", folder_ / armFile_}, {"LYRAFPGA", folder_ / fpgaFile_}};
    service_ = std::make_unique<sim::UpdateServiceStandIn>(options);
    return service_->Start(error);
}

// Call only after Start has succeeded: the ports are read from service_, which is null before.
std::vector<std::string> OfferingService::UpdaterArguments(const TempFolder& downloads) const {
    return {"--firmware-dir", downloads.path().string(), "--service-url",
            "https://127.0.0.1:" + std::to_string(service_->httpsPort()), "--probe-url",
            "http://127.0.0.1:" + std::to_string(service_->httpPort()), "--ca-file", certificates_.caFile};
}

// A final line feed adds no empty line: "a\nb\n" gives two lines, and empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

bool IsLogLine(const std::string& line, const std::string& text) {
    static const std::regex stamp("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]  ");
    // The stamp is eight characters plus two spaces, so "12:34:56  Done" must be 10 + 4 long.
    // Checking the size first also keeps compare from throwing on a line shorter than 10.
    return line.size() == 10 + text.size() && std::regex_match(line.substr(0, 10), stamp) &&
           line.compare(10, std::string::npos, text) == 0;
}

}  // namespace qv::updater::e2e
