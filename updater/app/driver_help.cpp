#include "driver_help.h"

#include <filesystem>
#include <system_error>

namespace qv::updater {

namespace {

constexpr const char* kInstallerInFolder = "/Driver/linux/install-udev-rules.sh";

// pkexec runs only absolute paths.
std::string AbsoluteFolder(const std::string& folder) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    return error ? folder : absolute.lexically_normal().string();
}

std::string WithoutTrailingSlash(std::string folder) {
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace

std::string QuotedForShell(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

DriverInstallResult InstallLinuxDfuDriver(Shell& shell, const std::string& programDirectory) {
    const std::string installer = WithoutTrailingSlash(AbsoluteFolder(programDirectory)) + kInstallerInFolder;
    DriverInstallResult result;
    result.manualCommand = "sudo " + QuotedForShell(installer);
    result.started = shell.HasProgram("pkexec") && shell.StartProgram("pkexec", {installer});
    return result;
}

bool OpenRescueHelp(Shell& shell, const std::string& programDirectory, Language language) {
    const char* name = language == Language::Chinese ? "/rescure.txt" : "/rescure_en.txt";
    return shell.OpenDocument(programDirectory + name);
}

}  // namespace qv::updater
