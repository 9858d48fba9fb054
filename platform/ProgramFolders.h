// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The folders a program reads and writes. The programs were made to keep everything beside
// themselves; that stays so when their folder is writable and holds Buddies/ (portable: a build's
// dist/ folder, the tests), and for a program that lies in no install prefix at all. Installed
// (a prefix with share/mallowkin/, or a program folder that is read only), what is installed is
// read from there and what a program writes goes to the user's own folders. This is the one place
// that tells the two apart: program code keeps naming program-folder paths (inProgramFolder).
struct ProgramFolders {
    bool portable = true;
    std::string program;  // holds the running program file
    std::string helpers;  // the helper programs started by the others (Extractor, SoundPlayer)
    std::string data;     // installed, read only: buddy modules, Bramblet's pictures and sounds
    std::string userData; // the user's own: Buddies/ with their modules and the unpacked buddy
    std::string state;    // Debug.log
    std::string temp;     // transient files, private to the user, portable or installed
};

// Where the prefix keeps each kind of file, relative to it (the GNU install directories).
struct InstallLayout {
    std::string programs; // "bin"
    std::string helpers;  // "libexec/mallowkin"
    std::string data;     // "share/mallowkin"
};
InstallLayout installLayout();

// Reads an environment variable; empty when unset.
using Environment = std::function<std::string(const char*)>;
Environment processEnvironment();

// Decides the folders for a program file that lies in `programFolder`. Nothing is created.
ProgramFolders decideFolders(const std::string& programFolder, const InstallLayout& layout,
                             const Environment& env);

// The running program's folders, decided once.
const ProgramFolders& programFolders();
// Tests point the program folder at a folder of their own: everything lives there (portable), the
// transient files in its subfolder transient/.
void overrideProgramFolders(const std::string& folder);

// Turns a program-folder path literal ("\Buddies\Settings.ini", "Debug.log") into the file to
// use, following `folders`. Under Buddies/, a file the user has wins over an installed one of the
// same name; one that is nowhere yet goes to the user's folder.
std::string resolveInFolders(const ProgramFolders& folders, std::string_view literal);

// The folders buddy modules are listed from: the user's first, then the installed one (if apart).
std::vector<std::string> buddyModuleFolders();
// Where a module found in `moduleFolder` is unpacked: beside it when portable, otherwise in the
// user's Buddies folder, made when missing.
std::string unpackFolderFor(const std::string& moduleFolder);

// Makes `folder` and the folders above it, new ones readable by the user only. False on failure.
bool makeUserFolder(const std::string& folder);

} // namespace platform
