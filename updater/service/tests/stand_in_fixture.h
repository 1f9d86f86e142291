// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The stand-in update service on loopback with three firmware files, and the
// client that reaches it, for the end-to-end tests of the client.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "qv/sim/update_service_stand_in.h"
#include "qv/updater/curl_update_service.h"
#include "scratch_dir.h"
#include "test_certificates.h"

namespace qv::updater::testing {

// Generous for a loaded machine; the time-out tests set their own.
constexpr long kEnoughMs = 20000;

class StandInFixture : public ::testing::Test {
protected:
    static constexpr char kArmVersion[] = "2021010101";
    static constexpr char kArmAutoVersion[] = "2021020202";
    static constexpr char kFpgaVersion[] = "2021030303";

    void SetUp() override {
        BypassProxies();
        ASSERT_TRUE(Certificates().ok);
        ASSERT_TRUE(files_.ok());
        // Zero bytes and more than one read's worth: the file must arrive intact.
        armBytes_ = std::string("\x7f" "DFU\0\0\x01", 7) + std::string(5000, '\xA5') + std::string(1, '\0');
        firmware_ = {{"LYRAARM", files_.Write(std::string(kArmVersion) + ".dfu", armBytes_)},
                     {"LYRAARMAuto", files_.Write(std::string(kArmAutoVersion) + ".dfu", "auto")},
                     {"LYRAFPGA", files_.Write(std::string(kFpgaVersion) + ".bin", "fpga-bits")}};
    }

    void StartService(sim::UpdateServiceMisbehaviour misbehaviour = sim::UpdateServiceMisbehaviour::None,
                      bool wrongHostCertificate = false) {
        sim::UpdateServiceOptions options;
        options.certFile = wrongHostCertificate ? Certificates().wrongHostCert : Certificates().serverCert;
        options.keyFile = wrongHostCertificate ? Certificates().wrongHostKey : Certificates().serverKey;
        options.firmware = firmware_;
        options.misbehaviour = misbehaviour;
        service_ = std::make_unique<sim::UpdateServiceStandIn>(options);
        std::string error;
        ASSERT_TRUE(service_->Start(&error)) << error;
    }

    static std::unique_ptr<CurlUpdateService> MakeClient(long timeoutMs = kEnoughMs, bool trustTestCa = true) {
        CurlServiceOptions options;
        if (trustTestCa) options.caFile = Certificates().caFile;
        options.connectTimeoutMs = kEnoughMs;
        options.queryTimeoutMs = timeoutMs;
        options.downloadTimeoutMs = timeoutMs;
        return std::make_unique<CurlUpdateService>(options);
    }

    std::string QueryAddress(const std::string& softwareName) const {
        return HttpsBase() + "/v1.0/softwares/GetSoftwareInfo?softwareName=" + softwareName;
    }
    std::string HttpsBase() const { return "https://127.0.0.1:" + std::to_string(service_->httpsPort()); }
    std::string HttpBase() const { return "http://127.0.0.1:" + std::to_string(service_->httpPort()); }

    ScratchDir files_;  // what the service serves
    std::map<std::string, std::string> firmware_;
    ScratchDir downloads_;  // where the client writes
    std::string armBytes_;
    // Last, so that it stops before the files it serves go away.
    std::unique_ptr<sim::UpdateServiceStandIn> service_;
};

inline bool Exists(const std::string& path) { return std::filesystem::exists(path); }

}  // namespace qv::updater::testing
