// Whether an address may be fetched at all: only http and https are.
#pragma once

#include <string>

namespace qv::updater {

// True when `address` parses as a URL whose scheme is http or https (in any
// letter case).
bool IsWebAddress(const std::string& address);

}  // namespace qv::updater
