// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/portable/temp_directory.h"

#include <random>
#include <string>

namespace qv::portable {

namespace {

std::string RandomSuffix(std::mt19937_64& random) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string suffix(8, ' ');
    for (char& c : suffix) c = kLetters[pick(random)];
    return suffix;
}

}  // namespace

// create_directory fails on a name that exists (mkdir underneath on both
// systems), which makes the choice of a free name race-free.
std::filesystem::path MakeTempDirectory(std::string_view prefix, std::error_code& error) {
    const std::filesystem::path parent = std::filesystem::temp_directory_path(error);
    if (error) return {};
    std::mt19937_64 random(std::random_device{}());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate = parent / (std::string(prefix) + RandomSuffix(random));
        if (std::filesystem::create_directory(candidate, error)) {
            std::filesystem::permissions(candidate, std::filesystem::perms::owner_all, error);
            return candidate;
        }
        if (error) return {};
    }
    error = std::make_error_code(std::errc::file_exists);
    return {};
}

}  // namespace qv::portable
