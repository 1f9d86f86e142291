// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The updater's interface language and its bilingual texts.
//
// Every message of the workflow exists in English and in Chinese; the language
// in force when a line is written chooses the text. The window's language
// buttons write the flag on the user-interface thread while the worker reads
// it, so it is atomic.
#pragma once

#include <atomic>
#include <cstdint>

namespace qv::updater {

enum class Language : std::int16_t { English = 0, Chinese = 1 };

// 0 English (the value at start), 1 Chinese.
extern std::atomic<Language> g_language;

inline Language CurrentLanguage() { return g_language.load(std::memory_order_relaxed); }

// One message in both languages (UTF-8).
struct Bilingual {
    const char* english;
    const char* chinese;

    const char* In(Language language) const { return language == Language::Chinese ? chinese : english; }
    // The text in the language in force now.
    const char* Now() const { return In(CurrentLanguage()); }
};

}  // namespace qv::updater
