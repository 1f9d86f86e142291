// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "qv/portable/file_descriptor.h"

namespace qv::portable {

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) { return std::fopen(path.c_str(), mode); }

int OpenForReading(const std::filesystem::path& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }

int CreateFileBeside(const std::filesystem::path& target, std::filesystem::path& created) {
    std::string name = target.string() + ".tmp.XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    // mkostemp makes the file private; what is written beside a file is
    // meant to replace it, for everyone to read.
    if (::fchmod(fd, 0644) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(name.c_str());
        errno = error;
        return -1;
    }
    created = name;
    return fd;
}

bool SyncToDisk(int fd) { return ::fsync(fd) == 0; }

}  // namespace qv::portable
