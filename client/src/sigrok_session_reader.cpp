// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "qv/client/sigrok_session.h"

namespace qv::client {
namespace {

// The keys of [device 1] the format gives meaning to; the others are kept.
bool IsFormatKey(std::string_view key) {
    for (std::string_view known : {"samplerate", "total analog", "total probes", "unitsize", "capturefile"}) {
        if (key == known) return true;
    }
    // Matches the prefix followed by one or more digits and nothing else: "analog12" matches,
    // while "analog" and "analog1x" do not.
    const auto numbered = [&](std::string_view prefix) {
        return key.size() > prefix.size() && key.substr(0, prefix.size()) == prefix &&
               std::all_of(key.begin() + prefix.size(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return numbered("analog") || numbered("probe");
}

// Removing the carriage return lets files with CRLF line ends parse like those with LF. The result
// is a view into the argument, so the text behind it must outlive it.
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A group of the key file: its keys in file order.
using KeyList = std::vector<std::pair<std::string, std::string>>;

// Reads line by line, skipping blank lines and those starting with '#'. A group that appears twice
// continues the same list, and repeated keys are all kept, in file order. The line number counts
// skipped lines as well, so that errors point at the right place.
std::map<std::string, KeyList> ParseKeyFile(std::string_view text) {
    std::map<std::string, KeyList> groups;
    // Points into the map. It stays valid while more groups are added because std::map does not
    // move its elements.
    KeyList* group = nullptr;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        // A last line without a line feed leaves the text empty, which ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // A lone "[" fails this test too, as its last character is also '['. The line
            // therefore has at least two characters when size() - 2 is computed.
            if (line.back() != ']') throw SigrokSessionError("metadata line " + std::to_string(number) + ": an unclosed [group]");
            group = &groups[std::string(line.substr(1, line.size() - 2))];
            continue;
        }
        // The first '=' splits the line, so a value may contain more of them: "a=b=c" is key "a"
        // with value "b=c".
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            throw SigrokSessionError("metadata line " + std::to_string(number) + ": neither [group] nor key=value");
        }
        if (group == nullptr) throw SigrokSessionError("metadata line " + std::to_string(number) + ": a key before any [group]");
        group->emplace_back(std::string(Trimmed(line.substr(0, equals))), std::string(Trimmed(line.substr(equals + 1))));
    }
    return groups;
}

// Returns the first match, so a later duplicate of the key is ignored. The pointer leads into the
// list and is valid only as long as the list is unchanged.
const std::string* Find(const KeyList& keys, std::string_view key) {
    for (const auto& [name, value] : keys) {
        if (name == key) return &value;
    }
    return nullptr;
}

// The whole text must be digits that fit a long. Empty text, "12a", "-1" and an overflowing number
// all give nullopt.
std::optional<long> WholeNumber(std::string_view text) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// "200 kHz", "12.5 MHz", "1000000", "1 Hz": a number, a k/M/G multiplier and
// "Hz", each but the number optional, as sigrok writes and reads it.
std::uint64_t ParseSampleRate(std::string_view text) {
    const std::string reason = "samplerate '" + std::string(text) + "' is not a rate in Hz";
    double number = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc()) throw SigrokSessionError(reason);
    // Trace of "12.5 MHz": the number is 12.5 and the rest is "MHz"; 'M' sets the multiplier to
    // 1e6 and is removed, "Hz" passes the unit test, and the result is 12500000. Blanks are
    // dropped only before the multiplier, so "12.5 M Hz" is refused.
    std::string_view rest = Trimmed(std::string_view(end, text.data() + text.size() - end));
    double multiplier = 1.0;
    if (!rest.empty() && std::string_view("kKmMgG").find(rest.front()) != std::string_view::npos) {
        const char prefix = rest.front();
        multiplier = prefix == 'k' || prefix == 'K' ? 1e3 : prefix == 'm' || prefix == 'M' ? 1e6 : 1e9;
        rest.remove_prefix(1);
    }
    if (!rest.empty() && rest != "Hz" && rest != "hz" && rest != "HZ") throw SigrokSessionError(reason);
    const double rate = std::round(number * multiplier);
    // Written as negated comparisons so that NaN, which from_chars can parse, is refused as well.
    // The upper bound lies just under 2^64 (about 1.845e19), which keeps the conversion below in
    // range. "0.4" rounds to 0 and is refused.
    if (!(rate >= 1.0) || !(rate < 1.8e19)) throw SigrokSessionError(reason);
    return static_cast<std::uint64_t>(rate);
}

// Owns a libzip handle opened read-only over bytes that stay with the caller. They are not copied,
// so they must outlive the object. It also keeps a running total of the unpacked sizes, which
// limits the session as a whole and not just single parts.
class Archive {
public:
    explicit Archive(std::span<const std::uint8_t> bytes) {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
        if (source == nullptr) throw SigrokSessionError(std::string("not a zip: ") + zip_error_strerror(&error));
        archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        if (archive_ == nullptr) {
            // A failed open does not take over the source, so it is released here. The reason is
            // copied first because its text belongs to the error object.
            zip_source_free(source);
            const std::string reason = zip_error_strerror(&error);
            zip_error_fini(&error);
            throw SigrokSessionError("not a zip: " + reason);
        }
    }
    // Discarding closes the handle without writing anything back.
    ~Archive() { zip_discard(archive_); }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool Has(const std::string& name) const { return zip_name_locate(archive_, name.c_str(), 0) >= 0; }

    // The whole part, or an error naming it.
    std::string Read(const std::string& name) {
        const zip_int64_t index = zip_name_locate(archive_, name.c_str(), 0);
        if (index < 0) throw SigrokSessionError("no '" + name + "' in the zip");
        zip_stat_t stat;
        zip_stat_init(&stat);
        // The declared size is required because both the limit check and the buffer depend on it.
        if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE)) {
            throw SigrokSessionError("cannot read '" + name + "': " + zip_strerror(archive_));
        }
        // Tested before any memory is allocated, so a small zip that declares a huge part is
        // refused early. read_ never exceeds the limit, so the subtraction cannot wrap, whereas
        // adding the two sizes could.
        if (stat.size > kLargestSigrokSession - read_) {
            throw SigrokSessionError("the session is larger than " + std::to_string(kLargestSigrokSession >> 20) + " MiB");
        }
        read_ += stat.size;
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(
            zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0), zip_fclose);
        if (!file) throw SigrokSessionError("cannot read '" + name + "': " + zip_strerror(archive_));
        std::string bytes(static_cast<std::size_t>(stat.size), '\0');
        const zip_int64_t got = bytes.empty() ? 0 : zip_fread(file.get(), bytes.data(), bytes.size());
        char extra;
        // After the declared size, one more byte is requested. A result of 1 means the part is
        // longer than declared and a negative one is a read error; only 0, the end of the data, is
        // accepted. Reaching the end also lets libzip compare the checksum.
        if (got != static_cast<zip_int64_t>(bytes.size()) || zip_fread(file.get(), &extra, 1) != 0) {
            throw SigrokSessionError("'" + name + "' is damaged: " + zip_file_strerror(file.get()));
        }
        return bytes;
    }

private:
    zip_t* archive_ = nullptr;
    std::size_t read_ = 0;
};

// Each chunk is converted by itself, so a sample cannot be split across two chunks.
void AppendFloats(const std::string& bytes, const std::string& part, std::vector<float>& values) {
    const std::optional<std::vector<float>> read =
        FloatsOfLittleEndian({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    if (!read) {
        throw SigrokSessionError("'" + part + "' holds " + std::to_string(bytes.size()) +
                                 " bytes, not whole 4-byte samples");
    }
    values.insert(values.end(), read->begin(), read->end());
}

// The analog channels by their number K: "analogK=NAME".
std::map<long, std::string> AnalogNames(const KeyList& device) {
    std::map<long, std::string> names;
    for (const auto& [key, value] : device) {
        // The prefix "analog" has 6 characters, and the rest must be a channel number of at least
        // 1. "total analog" does not start with the prefix and is passed over, while "analog0" and
        // "analogx" are errors.
        if (key.size() <= 6 || key.compare(0, 6, "analog") != 0) continue;
        const std::optional<long> number = WholeNumber(std::string_view(key).substr(6));
        if (!number || *number < 1) throw SigrokSessionError("metadata key '" + key + "' is no analog channel");
        // Duplicates are found by number and not by spelling, so "analog1" and "analog01" clash.
        if (!names.emplace(*number, value).second) throw SigrokSessionError("metadata names " + key + " twice");
    }
    return names;
}

// A missing key counts as 0, but one that is present and unreadable is an error.
std::size_t CountOf(const KeyList& device, std::string_view key) {
    const std::string* text = Find(device, key);
    if (text == nullptr) return 0;
    const std::optional<long> count = WholeNumber(*text);
    if (!count) throw SigrokSessionError("metadata '" + std::string(key) + "=" + *text + "' is not a count");
    return static_cast<std::size_t>(*count);
}

void ReadVersion(Archive& archive) {
    if (!archive.Has("version")) throw SigrokSessionError("not a sigrok session: no 'version' in the zip");
    // The trimmed view is copied into a string within the same statement, while the text returned
    // by Read still exists.
    const std::string version(Trimmed(archive.Read("version")));
    if (version == "1") throw SigrokSessionError("a version 1 sigrok session holds logic channels only");
    // At most 16 characters are quoted, which keeps the message short when the part holds
    // something else entirely.
    if (version != "2") throw SigrokSessionError("sigrok session version '" + version.substr(0, 16) + "' is not 2");
}

}  // namespace

const std::string* SigrokSession::Key(std::string_view key) const { return Find(deviceKeys, key); }

// Checks the version before interpreting the metadata, then lets the metadata decide which sample
// parts are read. Anything inconsistent throws, so a caller gets a complete session or none. Logic
// channels next to analog ones are not an error: they are left out and mentioned in the notes.
SigrokSession ReadSigrokSession(std::span<const std::uint8_t> bytes) {
    Archive archive(bytes);
    ReadVersion(archive);
    if (!archive.Has("metadata")) throw SigrokSessionError("not a sigrok session: no 'metadata' in the zip");
    const std::map<std::string, KeyList> groups = ParseKeyFile(archive.Read("metadata"));
    const auto device = groups.find("device 1");
    if (device == groups.end()) throw SigrokSessionError("the metadata has no [device 1]");
    SigrokSession session;
    const std::string* rate = Find(device->second, "samplerate");
    if (rate == nullptr) throw SigrokSessionError("the metadata gives no samplerate");
    session.sampleRate = ParseSampleRate(*rate);
    const std::size_t logic = CountOf(device->second, "total probes");
    const std::size_t analog = CountOf(device->second, "total analog");
    const std::map<long, std::string> names = AnalogNames(device->second);
    // The declared count has to match the names found, so a missing or surplus "analogK" line is
    // caught before any samples are read.
    if (names.size() != analog) {
        throw SigrokSessionError("the metadata counts " + std::to_string(analog) + " analog channels and names " +
                                 std::to_string(names.size()));
    }
    if (analog == 0) {
        throw SigrokSessionError(logic > 0 ? "the session holds logic channels only, and only analog ones are read"
                                           : "the session holds no analog channel");
    }
    if (logic > 0) session.notes.push_back(std::to_string(logic) + " logic channels left out: only analog ones are read");
    // The map orders channels by number, so 2 comes before 10 whatever the order in the file.
    // Numbers may have gaps: channels 3 and 5 are read from "analog-1-3-1" and "analog-1-5-1"
    // onwards.
    for (const auto& [number, name] : names) {
        SigrokAnalogChannel channel{name, {}};
        const std::string prefix = "analog-1-" + std::to_string(number) + "-";
        // Chunks are numbered from 1 and joined in that order; the first number not in the zip
        // ends the channel.
        for (long chunk = 1; archive.Has(prefix + std::to_string(chunk)); ++chunk) {
            AppendFloats(archive.Read(prefix + std::to_string(chunk)), prefix + std::to_string(chunk), channel.values);
        }
        if (!archive.Has(prefix + "1")) throw SigrokSessionError("no samples of channel " + name + " ('" + prefix + "1')");
        session.analog.push_back(std::move(channel));
    }
    // Keys the format does not define are handed on in file order, so extra values stored by a
    // writer can be looked up with Key().
    for (const auto& [key, value] : device->second) {
        if (!IsFormatKey(key)) session.deviceKeys.emplace_back(key, value);
    }
    return session;
}

SigrokSession ReadSigrokSessionFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw SigrokSessionError("cannot open '" + path + "'");
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    // tellg gives -1 on failure, which is refused together with files over the limit before the
    // buffer is allocated.
    if (size < 0 || static_cast<std::uint64_t>(size) > kLargestSigrokSession) {
        throw SigrokSessionError("'" + path + "' is not a sigrok session of at most " +
                                 std::to_string(kLargestSigrokSession >> 20) + " MiB");
    }
    file.seekg(0);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    file.read(reinterpret_cast<char*>(bytes.data()), size);
    if (!file) throw SigrokSessionError("cannot read '" + path + "'");
    // The parser knows nothing of the path, so its errors are rethrown with the path in front.
    try {
        return ReadSigrokSession(bytes);
    } catch (const SigrokSessionError& error) {
        throw SigrokSessionError("'" + path + "': " + error.what());
    }
}

}  // namespace qv::client
