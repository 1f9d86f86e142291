// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "updater_environment.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "qv/updater/language.h"
#include "service_addresses.h"

namespace qv::updater {
namespace {

std::string FolderOfThisProgram() { return std::filesystem::read_symlink("/proc/self/exe").parent_path().string(); }

class UpdaterEnvironmentTest : public ::testing::Test {
protected:
    void TearDown() override { g_language.store(Language::English); }
};

TEST_F(UpdaterEnvironmentTest, DefaultsToTheProgramsFolderAndTheBuiltInService) {
    const UpdaterEnvironment environment(UpdaterOptions{});
    EXPECT_EQ(environment.installDirectory(), FolderOfThisProgram());
    EXPECT_EQ(environment.settings().programDirectory, FolderOfThisProgram());
    EXPECT_EQ(environment.settings().serviceUrl, std::string("https://") + BuiltInServiceHost());
    EXPECT_EQ(environment.settings().probeUrl, std::string("http://") + BuiltInServiceHost());
    EXPECT_EQ(CurrentLanguage(), Language::English);
}

TEST_F(UpdaterEnvironmentTest, TheOptionsNameTheFirmwareFolderServiceAndLanguage) {
    UpdaterOptions options;
    options.firmwareDir = "firmware//";
    options.serviceUrl = "https://127.0.0.1:8443";
    options.probeUrl = "http://127.0.0.1:8080";
    options.language = Language::Chinese;
    const UpdaterEnvironment environment(options);
    // Relative to the working folder, and logged with its full path.
    EXPECT_EQ(environment.settings().programDirectory, (std::filesystem::current_path() / "firmware").string());
    EXPECT_EQ(environment.installDirectory(), FolderOfThisProgram()) << "Driver/ and the rescue texts stay put";
    EXPECT_EQ(environment.settings().serviceUrl, "https://127.0.0.1:8443");
    EXPECT_EQ(environment.settings().probeUrl, "http://127.0.0.1:8080");
    EXPECT_EQ(CurrentLanguage(), Language::Chinese);
    EXPECT_EQ(environment.options().firmwareDir, "firmware//");
}

TEST_F(UpdaterEnvironmentTest, AnAbsoluteFirmwareFolderIsKeptNormalised) {
    UpdaterOptions options;
    options.firmwareDir = "/srv/./fw/../firmware/";
    EXPECT_EQ(UpdaterEnvironment(options).settings().programDirectory, "/srv/firmware");
    options.firmwareDir = "/";
    EXPECT_EQ(UpdaterEnvironment(options).settings().programDirectory, "/");
}

}  // namespace
}  // namespace qv::updater
