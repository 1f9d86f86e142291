// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Certificates made once per test binary with the openssl command line: a CA,
// a server certificate it signs for 127.0.0.1 and localhost, and one it signs
// for wrong.example only.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <string>

#include "scratch_dir.h"

namespace qv::updater::testing {

struct TestCertificates {
    std::string caFile;
    std::string serverCert;  // 127.0.0.1 and localhost
    std::string serverKey;
    std::string wrongHostCert;  // wrong.example
    std::string wrongHostKey;
    bool ok = false;
};

namespace detail {

inline bool RunQuietly(const std::string& command) {
    const std::string quiet = command + " >/dev/null 2>&1";
    if (std::system(quiet.c_str()) == 0) return true;
    ADD_FAILURE() << "failed: " << command;
    return false;
}

// A P-256 key is quick to make, even on a slow machine.
inline const char* kNewKey = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";

inline bool MakeServerCertificate(const ScratchDir& dir, const std::string& name, const std::string& subject,
                                  const std::string& altNames, const TestCertificates& made) {
    const std::string extFile = dir.Write(name + ".ext", "subjectAltName=" + altNames + "\n");
    return RunQuietly(std::string("openssl req ") + kNewKey + " -subj /CN=" + subject + " -keyout '" +
                      dir.File(name + ".key") + "' -out '" + dir.File(name + ".csr") + "'") &&
           RunQuietly("openssl x509 -req -days 2 -in '" + dir.File(name + ".csr") + "' -CA '" + made.caFile +
                      "' -CAkey '" + dir.File("ca.key") + "' -CAcreateserial -CAserial '" +
                      dir.File("ca.srl") + "' -extfile '" + extFile + "' -out '" + dir.File(name + ".pem") + "'");
}

inline TestCertificates MakeCertificates(const ScratchDir& dir) {
    TestCertificates made;
    made.caFile = dir.File("ca.pem");
    made.ok = dir.ok() &&
              RunQuietly(std::string("openssl req -x509 ") + kNewKey + " -days 2 -subj /CN=qv-test-ca" +
                         " -addext basicConstraints=critical,CA:TRUE" +
                         " -addext keyUsage=critical,keyCertSign,cRLSign" + " -keyout '" + dir.File("ca.key") +
                         "' -out '" + made.caFile + "'") &&
              MakeServerCertificate(dir, "server", "127.0.0.1", "IP:127.0.0.1,DNS:localhost", made) &&
              MakeServerCertificate(dir, "wrong-host", "wrong.example", "DNS:wrong.example", made);
    made.serverCert = dir.File("server.pem");
    made.serverKey = dir.File("server.key");
    made.wrongHostCert = dir.File("wrong-host.pem");
    made.wrongHostKey = dir.File("wrong-host.key");
    return made;
}

}  // namespace detail

// Made at the first call; the files live until the test binary ends.
inline const TestCertificates& Certificates() {
    static ScratchDir dir;
    static const TestCertificates made = detail::MakeCertificates(dir);
    return made;
}

// The tests talk to loopback only: a proxy from the environment must not
// stand in between.
inline void BypassProxies() {
    static std::once_flag once;
    std::call_once(once, [] {
        setenv("no_proxy", "*", 1);
        setenv("NO_PROXY", "*", 1);
    });
}

}  // namespace qv::updater::testing
