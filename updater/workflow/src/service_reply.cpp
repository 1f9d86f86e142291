// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/updater/service_reply.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace qv::updater {

namespace {

constexpr std::string_view kVersionKey = "version";
constexpr std::string_view kDownloadUrlKey = "downloadurl";

char ToLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string ToLowerAscii(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) c = ToLowerAscii(c);
    return lowered;
}

bool IsRemovedByCleaning(char c) { return c == ' ' || c == '"' || c == '{' || c == '}'; }

std::string CleanReply(std::string_view body) {
    std::string cleaned;
    cleaned.reserve(body.size());
    for (char c : body) {
        if (!IsRemovedByCleaning(c)) cleaned.push_back(ToLowerAscii(c));
    }
    return cleaned;
}

// The version ends at the first comma of the whole text, not the first comma
// behind the key: a reply whose first member is not the version yields none.
std::string VersionFromCleaned(const std::string& cleaned) {
    const std::string marker = std::string(kVersionKey) + ":";
    const std::size_t key = cleaned.find(marker);
    if (key == std::string::npos) return {};
    const std::size_t start = key + marker.size();
    const std::size_t comma = cleaned.find(',');
    if (comma == std::string::npos || comma < start) return {};
    return cleaned.substr(start, comma - start);
}

void ReadCleaned(ServiceReply& reply) {
    const std::string versionMarker = std::string(kVersionKey) + ":";
    const std::string urlMarker = std::string(kDownloadUrlKey) + ":";
    const std::size_t url = reply.cleaned.find(urlMarker);
    reply.legal = reply.cleaned.find(versionMarker) != std::string::npos && url != std::string::npos;
    if (!reply.legal) return;
    reply.versionText = VersionFromCleaned(reply.cleaned);
    reply.downloadUrl = reply.cleaned.substr(url + urlMarker.size());
}

// Member order is kept so that the first member of a matching name wins, as
// it would when reading the text.
using OrderedJson = nlohmann::ordered_json;

const OrderedJson* FindMember(const OrderedJson& object, std::string_view lowerName) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (ToLowerAscii(it.key()) == lowerName) return &it.value();
    }
    return nullptr;
}

// Numbers give their decimal form; any other kind of value gives no version.
std::string VersionFromJson(const OrderedJson& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    if (value.is_number_float()) return value.dump();
    return {};
}

// False when the object lacks either top-level member: the cleaned text is
// read then, so JSON reading only ever accepts more than the text rules do.
bool ReadJson(const OrderedJson& object, ServiceReply& reply) {
    const OrderedJson* version = FindMember(object, kVersionKey);
    const OrderedJson* url = FindMember(object, kDownloadUrlKey);
    if (version == nullptr || url == nullptr || !url->is_string()) return false;
    reply.legal = true;
    reply.versionText = VersionFromJson(*version);
    reply.downloadUrl = url->get<std::string>();
    return true;
}

}  // namespace

ServiceReply ReadServiceReply(std::string_view body) {
    ServiceReply reply;
    reply.cleaned = CleanReply(body);
    // Parsing without exceptions: a malformed body gives a discarded value.
    const OrderedJson parsed = OrderedJson::parse(body.begin(), body.end(), nullptr, false);
    if (!parsed.is_object() || !ReadJson(parsed, reply)) ReadCleaned(reply);
    return reply;
}

}  // namespace qv::updater
