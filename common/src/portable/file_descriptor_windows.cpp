// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "qv/portable/file_descriptor.h"
#include "qv/portable/utf8_path.h"
#include "qv/portable/wide_text.h"

namespace qv::portable {

namespace {

// Opens, creates and flushes files through the CRT's wide-character calls, so file names do not
// pass through the ANSI code page. Failure shows as a null stream, a negative descriptor or false.
std::wstring WideMode(const char* mode) {
    std::wstring wide;
    for (const char* c = mode; *c != '\0'; ++c) wide.push_back(static_cast<wchar_t>(*c));
    return wide;
}

}  // namespace

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
    return ::_wfopen(path.c_str(), WideMode(mode).c_str());
}

// O_NOINHERIT is the CRT's close-on-exec; O_BINARY keeps the bytes as they are.
int OpenForReading(const std::filesystem::path& path) {
    const int fd = ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    // The CRT reports an attempt to open a folder as EACCES; EISDIR lets the caller tell that from
    // a file it may not read.
    if (fd < 0 && errno == EACCES) {
        std::error_code ignored;
        if (std::filesystem::is_directory(path, ignored)) errno = EISDIR;
    }
    return fd;
}

int CreateFileBeside(const std::filesystem::path& target, std::filesystem::path& created) {
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<unsigned> pick(0, 0xFFFFFF);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path name = target;
        name += L".tmp." + std::to_wstring(pick(random));
        // _O_EXCL makes the check and the creation one step, so a file that already has the name
        // is never opened.
        const int fd = ::_wopen(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                                _S_IREAD | _S_IWRITE);
        if (fd >= 0) {
            created = name;
            return fd;
        }
        // Only a taken name is worth another try; a missing folder, for one, fails at once.
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

bool SyncToDisk(int fd) { return ::_commit(fd) == 0; }

}  // namespace qv::portable
