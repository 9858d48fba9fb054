// SPDX-License-Identifier: GPL-3.0-or-later
#include "NativePath.h"

#include "ProgramFolders.h"

namespace platform {

std::string nativePath(std::string_view literal) {
    std::string path(literal);
    for (char& c : path) {
        // Every backslash becomes "/": "\Buddies\Settings.ini" turns into "/Buddies/Settings.ini".
        if (c == '\\')
            c = '/';
    }
    return path;
}

std::string programFolder() {
    return programFolders().program;
}

void overrideProgramFolder(std::string folder) {
    // Trailing separators go but a lone "/" stays: "/tmp//" becomes "/tmp", and "/" remains "/".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    overrideProgramFolders(folder);
}

std::string inProgramFolder(std::string_view literal) {
    return resolveInFolders(programFolders(), literal);
}

} // namespace platform
