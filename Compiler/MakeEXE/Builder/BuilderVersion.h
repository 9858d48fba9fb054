// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace builder {

// The builder's own version: projects record the major number, the about window shows both.
inline constexpr int VersionMajor = 1;
inline constexpr int VersionMinor = 0;

// The title of the builder's plain message boxes.
inline constexpr const char* ProgramTitle = "Builder";

} // namespace builder
