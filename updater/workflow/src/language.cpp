/*
 * Holds the shared language flag, constant-initialised to English before dynamic initialisers run.
 */
#include "qv/updater/language.h"

namespace qv::updater {

std::atomic<Language> g_language{Language::English};

}  // namespace qv::updater
