// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace builder {

// The 24 bytes every module starts with, as the program carries them (resource "EXE" of type
// "CUSTOM"); nothing when the resource is missing.
std::optional<std::string> moduleHeader();

} // namespace builder
