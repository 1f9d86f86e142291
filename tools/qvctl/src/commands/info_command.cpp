// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// qvctl info: who the chosen instrument is and what it holds.
#include <iostream>
#include <memory>

#include "commands.h"
#include "qv/client/engineering_value.h"
#include "qv/client/identity.h"
#include "target_options.h"

namespace qvctl {
namespace {

// All reads that can throw come before the first output, so an instrument that fails halfway
// leaves an error message and no partial report. ReadIdentity also has to precede ReadWorkType,
// whose result of 0 counts as a value only because the identity reads have shown that the
// instrument answers.
void PrintInfo(const Instrument& instrument) {
    const Identity identity = ReadIdentity(instrument);
    const int workType = ReadWorkType(instrument);
    const bool generator = HasGenerator(instrument);
    const Calibration calibration = ReadCalibration(instrument);
    std::cout << "link           " << instrument.Where() << '\n';
    // The path is empty over TCP and when the library returns none, and its row is then left out.
    const std::string path = instrument.UsbPath();
    if (!path.empty()) std::cout << "path           " << path << '\n';
    std::cout << "name           " << identity.name << '\n'
              << "serial         " << identity.serial << '\n'
              << "unique id      " << identity.uniqueId << '\n'
              << "ARM version    " << identity.armVersion << '\n'
              << "FPGA version   " << identity.fpgaVersion << '\n'
              << "automotive     " << (identity.automotive ? "yes" : "no") << '\n'
              << "generator      " << (generator ? "yes" : "no") << '\n'
              << "work type      " << workType << '\n'
              << "calibration    " << (calibration.Present() ? "present" : "none") << " (gain "
              << calibration.gain[0] << ", " << calibration.gain[1] << "; offset " << calibration.offset[0] << ", "
              << calibration.offset[1] << "; zero block " << calibration.zeroBlockLength << " bytes)\n";
}

}  // namespace

void AddInfoCommand(CLI::App& app) {
    // The callback runs during parsing, after this function has returned, so the options live on
    // the heap and the lambda shares their ownership.
    auto target = std::make_shared<TargetOptions>();
    CLI::App* command = app.add_subcommand("info", "Identity, versions, work type and calibration of an instrument");
    AddTargetOptions(*command, *target);
    command->callback([target] { PrintInfo(OpenTarget(*target)); });
}

}  // namespace qvctl
