// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A choice's words in the settings and setup files: each value of an enum
// with the name written for it, looked up either way.
#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <utility>

namespace qvscope {

template <typename Enum, std::size_t N>
using EnumNames = std::array<std::pair<Enum, const char*>, N>;

// The name of `value`; empty for a value the table lacks.
template <typename Enum, std::size_t N>
QString NameOf(const EnumNames<Enum, N>& names, Enum value) {
    for (const auto& [each, name] : names) {
        if (each == value) return QString::fromLatin1(name);
    }
    return {};
}

// The value named `name` exactly; nullopt for a name the table lacks.
template <typename Enum, std::size_t N>
std::optional<Enum> ValueOf(const EnumNames<Enum, N>& names, const QString& name) {
    for (const auto& [each, known] : names) {
        if (name == QLatin1String(known)) return each;
    }
    return std::nullopt;
}

}  // namespace qvscope
