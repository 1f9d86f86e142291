// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The few calls on CRT file descriptors that differ between POSIX and the
// Windows CRT: opening by path (wide on Windows, binary there, not inherited
// by children everywhere), making a unique file, flushing to the disk.
// Reading, writing and closing stay ::read, ::write and ::close (<unistd.h>
// on POSIX, <io.h> on Windows, which this header includes).
#pragma once

#include <filesystem>
#include <string>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace qv::portable {

// A descriptor for reading `path`, or -1 with errno set. A folder gives
// EISDIR on Windows too, where the system's open says "permission denied"
// (a POSIX open takes a folder and its read then fails with EISDIR).
int OpenForReading(const std::filesystem::path& path);
// A new file beside `target` (its name, a suffix and random characters),
// readable by everyone, open for writing; -1 with errno set when none could
// be made. `created` receives its path.
int CreateFileBeside(const std::filesystem::path& target, std::filesystem::path& created);
// Hands what was written to the disk (fsync; _commit on Windows); false with
// errno set.
bool SyncToDisk(int fd);

}  // namespace qv::portable
