// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// "--help" and "--version" anywhere among a program's arguments answer at once, on standard
// output and before any window or display is needed. Returns the exit status when one of them
// was asked for, nothing otherwise (the program starts as usual). C's standard output rather than
// a C++ stream: a program that touches none sets up no stream locale, whose pages would count
// against every buddy's memory.
std::optional<int> answerInfoRequest(int argc, const char* const* argv, std::string_view program,
                                     std::string_view version, std::string_view usage, std::FILE* out);

// The name of the running program's file, which is what its user types to start it: "Builder" in
// the program folder, "mallowkin-builder" installed; `fallback` when the system does not say.
// For the usage texts, so that they name the command as it is on this machine.
std::string commandName(std::string_view fallback);

} // namespace platform
