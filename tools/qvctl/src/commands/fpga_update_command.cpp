// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// qvctl fpga-update: writes an FPGA bitstream.
#include <iostream>
#include <memory>

#include "commands.h"
#include "bitstream_file.h"
#include "progress.h"
#include "qv/client/fpga_update.h"
#include "target_options.h"

namespace qvctl {
namespace {

struct FpgaUpdateOptions {
    TargetOptions target;
    std::string file;
};

}  // namespace

void AddFpgaUpdateCommand(CLI::App& app) {
    auto options = std::make_shared<FpgaUpdateOptions>();
    CLI::App* command = app.add_subcommand("fpga-update", "Write an FPGA bitstream (.bin) to the instrument");
    AddTargetOptions(*command, options->target);
    command->add_option("FILE", options->file, "The bitstream")->required();
    command->callback([options] {
        const std::vector<std::uint8_t> bitstream = ReadBitstream(options->file);
        const Instrument instrument = OpenTarget(options->target);
        int version = 0;
        {
            Progress progress("writing FPGA bitstream");
            version = UpdateFpga(instrument, bitstream, [&](double done) { progress.Update(done); });
        }
        std::cout << "wrote " << bitstream.size() << " bytes; FPGA version now " << version << '\n';
    });
}

}  // namespace qvctl
