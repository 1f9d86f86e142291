// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The udev rules shipped for Linux (the installer script and the Debian
// package install this one file): both the instrument and its boot loader
// reach the user at the seat (uaccess) and the members of plugdev away from
// it (over SSH, on a headless bench).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> RuleLines() {
    std::ifstream in(std::filesystem::path(QV_DIST_DIR) / "Driver" / "linux" / "60-qv-instrument.rules");
    std::vector<std::string> rules;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') rules.push_back(line);
    }
    return rules;
}

TEST(UdevRules, InstrumentAndBootLoaderReachTheSeatAndThePlugdevGroup) {
    const std::vector<std::string> rules = RuleLines();
    for (const char* product : {"7a10", "df11"}) {
        const std::string match = std::string("ATTRS{idProduct}==\"") + product + "\"";
        int found = 0;
        for (const std::string& rule : rules) {
            if (rule.find(match) == std::string::npos) continue;
            ++found;
            EXPECT_NE(rule.find("SUBSYSTEM==\"usb\""), std::string::npos) << rule;
            EXPECT_NE(rule.find("ATTRS{idVendor}==\"0483\""), std::string::npos) << rule;
            EXPECT_NE(rule.find("TAG+=\"uaccess\""), std::string::npos) << rule;
            EXPECT_NE(rule.find("MODE=\"0660\""), std::string::npos) << rule;
            EXPECT_NE(rule.find("GROUP=\"plugdev\""), std::string::npos) << rule;
        }
        EXPECT_EQ(found, 1) << product;
    }
}

}  // namespace
