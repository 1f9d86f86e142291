// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Reading a software-information reply of the update service: the version
// number and the download address of one firmware component.
//
// A reply that is a JSON object is read as JSON: the members "version" and
// "downloadUrl" are found whatever their order and the letter case of their
// names, and the address keeps its letter case. Any other reply is read by the
// cleaned-text rules: every space, double quote, '{' and '}' removed, letters
// lowered; the version runs from behind the first "version:" to the first
// comma of the text, the address from behind the first "downloadurl:" to the
// end.
#pragma once

#include <string>
#include <string_view>

namespace qv::updater {

struct ServiceReply {
    // The cleaned text (spaces, quotes and braces removed, lower case): what
    // the workflow keeps as the reply and logs when the reply is illegal.
    std::string cleaned;
    // Both keys were found.
    bool legal = false;
    // The version characters, as logged behind "Extract version number".
    std::string versionText;
    // The download address, as logged behind "Extract download address".
    std::string downloadUrl;
};

ServiceReply ReadServiceReply(std::string_view body);

}  // namespace qv::updater
