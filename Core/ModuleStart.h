// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace mallowkin {

// The program and arguments that unpack a buddy module. A module that Builder wrote is data,
// not a program: it begins with the module header and is handed to the Extractor (the program
// `extractor`), the way a script names its interpreter. Any other module file is run itself.
// A module that is there but is no regular file (a FIFO, a folder, a device) raises 75
// "Path/File access error", naming it; it is never opened.
struct ModuleCommand {
    std::string program;
    std::vector<std::string> arguments;
    bool operator==(const ModuleCommand&) const = default;
};
ModuleCommand moduleCommand(const std::string& extractor, const std::string& modulePath);

// Whether a buddy module's name as stored in the settings is a plain file name in the Buddies
// folder: no separator ("/" or "\"), and neither "." nor "..".
bool isPlainModuleName(const std::string& name);

} // namespace mallowkin
