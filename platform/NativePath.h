// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Path literals are written with "\" or "/" as separators; both name the same folders.
// Returns the literal with every separator in the native form.
std::string nativePath(std::string_view literal);

// The folder that holds the running program file, without a trailing separator.
std::string programFolder();
// Tests point the program folder at a folder of their own.
void overrideProgramFolder(std::string folder);

// The program folder followed by a fixed literal such as "\Buddies\Settings.ini": the file to
// read or write, in the folder ProgramFolders.h picks for it.
std::string inProgramFolder(std::string_view literal);

} // namespace platform
