// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "updater_environment.h"

#include <filesystem>
#include <system_error>

#include "absolute_folder.h"
#include "cli/terminal_progress.h"
#include "hard_dll_instrument.h"
#include "qv/dfu/dfu_session.h"
#include "qv/updater/curl_update_service.h"
#include "qv/updater/language.h"
#include "service_addresses.h"

namespace qv::updater {

namespace {

// Builds what a run shares and hands it out by reference, valid while the UpdaterEnvironment
// lives. Parts creates it in member order: the executable's folder, the settings that may fall
// back on it, the terminal's bar, then the service client and the DFU session, whose progress
// callbacks hold a plain pointer to that bar. Without the cli option there is no bar and no
// callback is set. The clock and the shell come from SystemClock and SystemShell instead of Parts.
std::string ExecutableDirectory() {
    std::error_code error;
    // This link names the running executable whatever the working directory or argv[0]. The
    // error_code overload reports a failure without throwing, and the folder then becomes ".".
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !executable.has_parent_path()) return ".";
    return executable.parent_path().string();
}

// With no firmware folder given, installDirectory is taken as it stands, even when it is the "."
// fallback.
WorkflowSettings SettingsFor(const UpdaterOptions& options, const std::string& installDirectory) {
    const ServiceAddresses addresses = ChooseServiceAddresses(options, BuiltInServiceHost());
    WorkflowSettings settings;
    settings.programDirectory =
        // The log names files by their full path, whatever form the folder was given in.
        options.firmwareDir.empty() ? installDirectory : AbsoluteFolder(options.firmwareDir);
    settings.serviceUrl = addresses.serviceUrl;
    settings.probeUrl = addresses.probeUrl;
    return settings;
}

// The callback copies the pointer, not the bar, so the bar must outlive the client that receives
// these options.
CurlServiceOptions ServiceOptionsFor(const UpdaterOptions& options, TerminalProgress* progress) {
    CurlServiceOptions serviceOptions;
    serviceOptions.caFile = options.caFile;
    if (progress != nullptr) {
        serviceOptions.downloadProgress = [progress](std::uint64_t received, std::uint64_t total) {
            progress->Show("download", received, total);
        };
    }
    return serviceOptions;
}

// The engine on the active USB bus (libusb, or qvsim's bus when QV_USB_SIM
// names it), with the erase and download phases on the terminal's bar.
std::unique_ptr<dfu::DfuSession> DfuSessionFor(TerminalProgress* progress) {
    auto session = std::make_unique<dfu::DfuSession>(dfu::DfuEngineLinks{platform::ActiveUsbBus(), dfu::SteadyDfuTimer()});
    if (progress != nullptr) {
        session->SetPhaseProgress([progress](dfu::DfuOperation phase, unsigned percent) {
            // Any phase other than Erase is shown as "download".
            progress->ShowPercent(phase == dfu::DfuOperation::Erase ? "erase" : "download", percent);
        });
    }
    return session;
}

std::unique_ptr<TerminalProgress> ProgressFor(const UpdaterOptions& options) {
    return options.cli ? std::make_unique<TerminalProgress>(stderr) : nullptr;
}

}  // namespace

struct UpdaterEnvironment::Parts {
    // In the initializers, options means the parameter, while installDirectory and progress are
    // members that must already be built when they are read.
    explicit Parts(const UpdaterOptions& options)
        : options(options),
          installDirectory(ExecutableDirectory()),
          settings(SettingsFor(options, installDirectory)),
          progress(ProgressFor(options)),
          service(ServiceOptionsFor(options, progress.get())),
          dfu(DfuSessionFor(progress.get())) {}

    UpdaterOptions options;
    std::string installDirectory;
    WorkflowSettings settings;
    // Must stay above service and dfu: members are built in declaration order and destroyed in
    // reverse, so the bar exists before their callbacks take its pointer and outlasts them both.
    std::unique_ptr<TerminalProgress> progress;
    HardDllInstrument instrument;
    CurlUpdateService service;
    std::unique_ptr<dfu::DfuSession> dfu;
};

// The language is process-wide, so building another environment replaces it for everyone.
UpdaterEnvironment::UpdaterEnvironment(const UpdaterOptions& options) : parts_(std::make_unique<Parts>(options)) {
    g_language.store(options.language);
}

// Defined here, where Parts is complete; the header only declares it, and unique_ptr needs the
// full type to delete it.
UpdaterEnvironment::~UpdaterEnvironment() = default;

const UpdaterOptions& UpdaterEnvironment::options() const { return parts_->options; }
const WorkflowSettings& UpdaterEnvironment::settings() const { return parts_->settings; }
const std::string& UpdaterEnvironment::installDirectory() const { return parts_->installDirectory; }
Instrument& UpdaterEnvironment::instrument() { return parts_->instrument; }
UpdateService& UpdaterEnvironment::service() { return parts_->service; }
DfuProgrammer& UpdaterEnvironment::dfu() { return *parts_->dfu; }
WorkflowClock& UpdaterEnvironment::clock() { return SystemClock(); }
Shell& UpdaterEnvironment::shell() { return SystemShell(); }
TerminalProgress* UpdaterEnvironment::terminalProgress() { return parts_->progress.get(); }

}  // namespace qv::updater
