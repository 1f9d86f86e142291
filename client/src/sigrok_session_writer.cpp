// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <zip.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "qv/client/sigrok_session.h"

namespace qv::client {
namespace {

// The sigrok release whose session format (version 2) the files follow.
constexpr const char* kSigrokVersion = "0.5.2";

// libzip counts references to a source, so this gives up one reference, and the source goes away
// with the last.
struct ZipSourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using ZipSource = std::unique_ptr<zip_source_t, ZipSourceFree>;

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Escapes nothing, so it relies on CheckWritable having passed. Channels are numbered from 1: the
// first one, named CH1, gives "analog1=CH1".
std::string Metadata(const SigrokSession& session) {
    std::string text = "[global]\nsigrok version=" + std::string(kSigrokVersion) + "\n\n[device 1]\n";
    text += "samplerate=" + std::to_string(session.sampleRate) + "\n";
    text += "total analog=" + std::to_string(session.analog.size()) + "\n";
    for (std::size_t k = 0; k < session.analog.size(); ++k) {
        text += "analog" + std::to_string(k + 1) + "=" + session.analog[k].name + "\n";
    }
    for (const auto& [key, value] : session.deviceKeys) text += key + "=" + value + "\n";
    return text;
}

// Guards the line-based key file. A line break would start a new entry, and a '=' in a key would
// move the split: key "a=b" with value "c" would read back as "a" with "b=c". A '=' in a value
// does no harm and is allowed.
void CheckWritable(const SigrokSession& session) {
    if (session.analog.empty()) throw SigrokSessionError("a sigrok session needs at least one channel");
    if (session.sampleRate == 0) throw SigrokSessionError("a sigrok session needs a sample rate");
    for (const SigrokAnalogChannel& channel : session.analog) {
        if (channel.name.empty() || HasLineBreak(channel.name) || channel.name.find('=') != std::string::npos) {
            throw SigrokSessionError("channel name '" + channel.name + "' cannot stand in a sigrok session");
        }
    }
    for (const auto& [key, value] : session.deviceKeys) {
        if (key.empty() || HasLineBreak(key) || HasLineBreak(value) || key.find('=') != std::string::npos) {
            throw SigrokSessionError("key '" + key + "' cannot stand in a sigrok session");
        }
    }
}

// The parts of the zip, alive until it is closed (libzip reads them then).
struct Part {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

std::vector<Part> Parts(const SigrokSession& session) {
    std::vector<Part> parts;
    parts.push_back({"version", {'2'}});
    const std::string metadata = Metadata(session);
    parts.push_back({"metadata", std::vector<std::uint8_t>(metadata.begin(), metadata.end())});
    for (std::size_t k = 0; k < session.analog.size(); ++k) {
        // The number after "analog-1-" must equal the K of the "analogK" line in the metadata,
        // since that is how a reader pairs names with samples. All samples go into a single chunk,
        // hence the final "-1".
        parts.push_back({"analog-1-" + std::to_string(k + 1) + "-1", LittleEndianFloats(session.analog[k].values)});
    }
    return parts;
}

std::string ZipReason(zip_error_t* error) { return zip_error_strerror(error); }

// Finds the size by seeking to the end, then rewinds and reads everything at once. A short read is
// an error, so a truncated session is never returned.
std::vector<std::uint8_t> BytesOf(zip_source_t* source) {
    if (zip_source_open(source) < 0) throw SigrokSessionError("cannot read the session back: " + ZipReason(zip_source_error(source)));
    zip_source_seek(source, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(source);
    zip_source_seek(source, 0, SEEK_SET);
    std::vector<std::uint8_t> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
    const zip_int64_t read = bytes.empty() ? 0 : zip_source_read(source, bytes.data(), bytes.size());
    zip_source_close(source);
    if (read != static_cast<zip_int64_t>(bytes.size())) throw SigrokSessionError("cannot read the session back");
    return bytes;
}

}  // namespace

// Always gives at least 1, because CheckWritable refuses a rate of 0. An interval of 4e-9 s gives
// 250000000; 3 s rounds to 0 and becomes 1, as do zero, negative, infinite and NaN intervals.
// Rates from 1.8e19 up are held at 2^63, so the conversion cannot overflow.
std::uint64_t SampleRateForInterval(double seconds) {
    if (!(seconds > 0.0) || !std::isfinite(seconds)) return 1;
    const double rate = std::round(1.0 / seconds);
    if (!(rate >= 1.0)) return 1;
    if (rate >= 1.8e19) return std::uint64_t{1} << 63;
    return static_cast<std::uint64_t>(rate);
}

// Builds the zip in a growing memory buffer. The order matters: the parts must exist until
// zip_close, which does the actual writing, and only after that can the buffer be read back.
std::vector<std::uint8_t> SigrokSessionBytes(const SigrokSession& session) {
    CheckWritable(session);
    const std::vector<Part> parts = Parts(session);
    zip_error_t error;
    zip_error_init(&error);
    ZipSource buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer) throw SigrokSessionError("cannot make a zip: " + ZipReason(&error));
    zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
    if (archive == nullptr) throw SigrokSessionError("cannot make a zip: " + ZipReason(&error));
    zip_source_keep(buffer.get());  // the archive frees its reference when closed; the bytes stay in ours
    for (const Part& part : parts) {
        zip_source_t* data = zip_source_buffer(archive, part.bytes.data(), part.bytes.size(), 0);
        // A successful add hands the data source to the archive; after a failed one it is still
        // ours to free. The reason is copied first because its text belongs to the archive that is
        // about to be discarded.
        if (data == nullptr || zip_file_add(archive, part.name.c_str(), data, ZIP_FL_ENC_UTF_8) < 0) {
            const std::string reason = zip_strerror(archive);
            if (data != nullptr) zip_source_free(data);
            zip_discard(archive);
            throw SigrokSessionError("cannot add " + part.name + " to the zip: " + reason);
        }
    }
    // A failed close leaves the archive open, so it still has to be discarded.
    if (zip_close(archive) < 0) {
        const std::string reason = zip_strerror(archive);
        zip_discard(archive);
        throw SigrokSessionError("cannot make the zip: " + reason);
    }
    return BytesOf(buffer.get());
}

// The bytes are made before the file is opened, so a session that cannot be written does not
// truncate an existing file.
void WriteSigrokSessionFile(const SigrokSession& session, const std::string& path) {
    const std::vector<std::uint8_t> bytes = SigrokSessionBytes(session);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the stream, so the single test afterwards covers a failed open, write or
    // flush.
    file.close();
    if (!file) throw SigrokSessionError("cannot write '" + path + "'");
}

}  // namespace qv::client
