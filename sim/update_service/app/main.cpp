// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// qvsim-update-service: a stand-in for the update web service of the firmware
// updater, on loopback.
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "qv/common/program_version.h"
#include "qv/sim/update_service_stand_in.h"

namespace {

using namespace qv::sim;

// A raw string, so the backslashes and the \n in the openssl example are printed as they stand.
// The text is kept by hand: a new option in ParseOptions or a new mode name has to be added here
// as well.
const char kHelp[] = R"(usage: qvsim-update-service --cert FILE --key FILE [options]

A stand-in for the update web service on 127.0.0.1. It answers the
software-information queries of the firmware updater for the files it is
given, serves those files and answers the reachability probe:

  GET /v1.0/softwares/GetSoftwareInfo?softwareName=NAME
        {"version":"<file name without extension>","softwareName":"NAME",
         "downloadUrl":"https://HOST:PORT/files/<file name>"}
  GET /files/<file name>    the file
  GET /                     200 (the probe, meant for the plain http port)

Every route is served on both ports. Runs until SIGINT or SIGTERM.

Options:
  --https-port PORT   https port (default 0: any free port; it is printed)
  --http-port PORT    plain http port (default 0: any free port; printed)
  --cert FILE         server certificate chain (PEM), required
  --key FILE          its private key (PEM), required
  --arm FILE          firmware offered as LYRAARM, e.g. 2021010101.dfu
  --arm-auto FILE     firmware offered as LYRAARMAuto
  --fpga FILE         configuration offered as LYRAFPGA, e.g. 2021010101.bin
  --host NAME         host name written into download addresses
                      (default 127.0.0.1; must match the certificate)
  --misbehave MODE    none (default), no-key (replies lack "downloadUrl"),
                      reorder ("downloadUrl" first, "version" last),
                      not-found (downloads answer 404), stall (queries and
                      downloads never answer), non-http-url (ftp addresses),
                      compressed (gzip replies when the client accepts gzip),
                      redirect (downloads redirect to the file), redirect-to-http
                      (downloads redirect from https to plain http)
  --help              this text
  --version           the version and licence

A certificate for a try-out (trust ca.pem in the client):
  openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj /CN=test-ca \
      -keyout ca.key -out ca.pem
  openssl req -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 \
      -keyout server.key -out server.csr
  printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\n' > san.ext
  openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial \
      -days 30 -extfile san.ext -out server.pem
)";

// Exits with 2 for a bad command line, while main returns 1 when the service cannot start. Because
// it never returns, callers need no code after it for the failed case.
[[noreturn]] void Usage(const std::string& problem) {
    std::fprintf(stderr, "qvsim-update-service: %s (--help lists the options)\n", problem.c_str());
    std::exit(2);
}

// Accepts a whole decimal number from 0 to 65535, where 0 asks for any free port.
int ParsePort(const std::string& text, const std::string& option) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // For "80x" strtol stops at the 'x', so *end is not the terminator and the text is refused.
    // Empty text would pass that test and needs its own. A number too large for long comes back as
    // the largest long, which the range check catches.
    if (text.empty() || *end != '\0' || value < 0 || value > 65535) Usage("bad " + option + " '" + text + "'");
    return static_cast<int>(value);
}

// Reads the arguments from left to right, and a repeated option replaces its earlier value. --help
// and --version act as soon as they are reached, so they work without a certificate, but a mistake
// before them is reported first.
UpdateServiceOptions ParseOptions(int argc, char** argv) {
    UpdateServiceOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help") {
            std::fputs(kHelp, stdout);
            std::exit(0);
        }
        if (option == "--version") {
            std::fputs(qv::ProgramVersionText("qvsim-update-service").c_str(), stdout);
            std::exit(0);
        }
        // From here on each option takes a value, so this check has to come before argv[++i]. An
        // unknown option in last place ends here too, hence the wording that covers both. The next
        // argument is taken as the value even when it begins with "--".
        if (i + 1 >= argc) Usage("unknown option or missing value: " + option);
        const std::string value = argv[++i];
        if (option == "--https-port") {
            options.httpsPort = ParsePort(value, option);
        } else if (option == "--http-port") {
            options.httpPort = ParsePort(value, option);
        } else if (option == "--cert") {
            options.certFile = value;
        } else if (option == "--key") {
            options.keyFile = value;
        } else if (option == "--arm") {
            // The key is the name a client sends as softwareName, so it has to match exactly. Only
            // the path is stored; the file is not opened here.
            options.firmware["LYRAARM"] = value;
        } else if (option == "--arm-auto") {
            options.firmware["LYRAARMAuto"] = value;
        } else if (option == "--fpga") {
            options.firmware["LYRAFPGA"] = value;
        } else if (option == "--host") {
            options.host = value;
        } else if (option == "--misbehave") {
            const auto mode = ParseMisbehaviour(value);
            if (!mode) Usage("unknown --misbehave mode '" + value + "'");
            options.misbehaviour = *mode;
        } else {
            Usage("unknown option " + option);
        }
    }
    // Checked after the loop so that the options may come in any order.
    if (options.certFile.empty() || options.keyFile.empty()) Usage("--cert and --key are required");
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const UpdateServiceOptions options = ParseOptions(argc, argv);

    // Signals are taken by sigwait below; block them before any thread starts.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A new thread inherits the mask of the one that creates it, so the server threads block these
    // signals too. Were one of them to leave SIGINT unblocked, its default action would end the
    // process before sigwait could take it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    UpdateServiceStandIn service(options);
    std::string error;
    if (!service.Start(&error)) {
        std::fprintf(stderr, "qvsim-update-service: %s\n", error.c_str());
        return 1;
    }
    // These are the ports really bound, which is how a caller learns them when it asked for 0.
    // "ready" comes last, after both servers are accepting.
    std::printf("qvsim-update-service: https %d\n", service.httpsPort());
    std::printf("qvsim-update-service: http %d\n", service.httpPort());
    std::printf("qvsim-update-service: ready\n");
    // Output to a pipe is buffered in full, and the process now waits for a signal. Without the
    // flush, a script reading the pipe would not see the ports or "ready".
    std::fflush(stdout);

    int signal = 0;
    // A signal that arrived during the start is still pending and is taken at once. Both signals
    // lead to the same orderly stop, so the number is not looked at.
    sigwait(&stopSignals, &signal);
    service.Stop();
    return 0;
}
