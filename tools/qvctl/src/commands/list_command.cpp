// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// qvctl list: every instrument on USB, and those named with --tcp.
#include <QVHardDll.h>

#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "commands.h"
#include "errors.h"
#include "qv/client/identity.h"
#include "qv/client/json_text.h"
#include "progress.h"

namespace qvctl {
namespace {

struct ListOptions {
    std::vector<std::string> tcp;
    bool json = false;
};

// One row of the listing. Rows are added in ascending slot order, USB first, and ListTcp relies on
// that to find the next free slot.
struct Found {
    int slot;
    std::string link;  // the USB interface path or HOST:PORT
    bool overTcp;
    Identity identity;
};

// The library hands successive USB slots the successive instruments found:
// the search ends at the first slot that finds none.
void ListUsb(std::vector<Found>& found, Progress& progress) {
    for (int slot = 0; slot < QV_SLOT_COUNT; ++slot) {
        const std::optional<Instrument> instrument = Instrument::NextOnUsb(slot);
        if (!instrument) return;
        found.push_back(Found{slot, instrument->UsbPath(), false, ReadIdentity(*instrument)});
        progress.Update(-1.0);
    }
}

void ListTcp(const std::vector<std::string>& targets, std::vector<Found>& found) {
    int slot = found.empty() ? 0 : found.back().slot + 1;
    for (const std::string& text : targets) {
        if (slot >= QV_SLOT_COUNT) throw UsageError("--tcp: no free slot left for " + text);
        const Instrument instrument = Instrument::OnTcp(ResolveTcpTarget(text), slot);
        found.push_back(Found{slot, text, true, ReadIdentity(instrument)});
        ++slot;
    }
}

void PrintText(const std::vector<Found>& found) {
    if (found.empty()) {
        std::cout << "no instrument found\n";
        return;
    }
    for (const Found& f : found) {
        std::cout << "slot " << f.slot << "  " << (f.overTcp ? "tcp " : "usb ") << f.link << "\n"
                  << "  name " << f.identity.name << ", serial " << f.identity.serial << ", ARM "
                  << f.identity.armVersion << ", FPGA " << f.identity.fpgaVersion
                  << (f.identity.automotive ? ", automotive" : "") << '\n';
    }
}

// No instruments gives an empty array, so a script gets valid JSON where PrintText writes a
// sentence.
void PrintJson(const std::vector<Found>& found) {
    std::cout << '[';
    for (std::size_t i = 0; i < found.size(); ++i) {
        const Found& f = found[i];
        // JsonString adds its own quotes, so the text fields have none here; slot and FPGA version
        // are plain numbers.
        std::cout << (i ? "," : "") << "{\"slot\":" << f.slot << ",\"link\":\"" << (f.overTcp ? "tcp" : "usb")
                  << "\",\"path\":" << JsonString(f.link) << ",\"name\":" << JsonString(f.identity.name)
                  << ",\"serial\":" << JsonString(f.identity.serial)
                  << ",\"arm_version\":" << JsonString(f.identity.armVersion)
                  << ",\"fpga_version\":" << f.identity.fpgaVersion
                  << ",\"automotive\":" << (f.identity.automotive ? "true" : "false") << '}';
    }
    std::cout << "]\n";
}

}  // namespace

void AddListCommand(CLI::App& app) {
    // Shared with the callback, which runs during parsing when this function has already returned.
    auto options = std::make_shared<ListOptions>();
    CLI::App* command = app.add_subcommand("list", "List the instruments on USB (and those given with --tcp)");
    command->add_option("--tcp", options->tcp, "Also an instrument over TCP, HOST:PORT (repeatable)");
    command->add_flag("--json", options->json, "JSON output");
    command->callback([options] {
        std::vector<Found> found;
        {
            // The inner block ends the progress display before the TCP targets are opened and the
            // result is printed.
            Progress progress("searching");
            ListUsb(found, progress);
        }
        // Must follow ListUsb, because the slots left for TCP depend on how many instruments USB
        // has taken.
        ListTcp(options->tcp, found);
        if (options->json) PrintJson(found); else PrintText(found);
    });
}

}  // namespace qvctl
