// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramFolders.h"

#include "NativePath.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef MK_INSTALL_PROGRAMS
#define MK_INSTALL_PROGRAMS "bin"
#define MK_INSTALL_HELPERS "libexec/mallowkin"
#define MK_INSTALL_DATA "share/mallowkin"
#endif

namespace platform {

namespace {

const char* const AppFolder = "Mallowkin";

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// `folder` without `tail` at its end, when it ends with it as whole folder names.
std::optional<std::string> withoutTail(const std::string& folder, const std::string& tail) {
    if (tail.empty() || folder.size() <= tail.size() + 1)
        return std::nullopt;
    const std::size_t cut = folder.size() - tail.size();
    if (folder.compare(cut, std::string::npos, tail) != 0 || folder[cut - 1] != '/')
        return std::nullopt;
    return folder.substr(0, cut - 1);
}

// An XDG base folder: the variable when it holds an absolute path (relative ones are to be
// ignored), otherwise the default below the home folder.
std::string baseFolder(const Environment& env, const char* variable, const char* homeDefault) {
    const std::string set = env(variable);
    if (!set.empty() && set.front() == '/')
        return set;
    std::string home = env("HOME");
    if (home.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
            home = pw->pw_dir;
    }
    return home + "/" + homeDefault;
}

std::string privateTempFolder(const Environment& env) {
    const std::string runtime = env("XDG_RUNTIME_DIR");
    if (!runtime.empty() && runtime.front() == '/')
        return runtime + "/" + AppFolder;
    std::string tmp = env("TMPDIR");
    if (tmp.empty() || tmp.front() != '/')
        tmp = "/tmp";
    return tmp + "/" + AppFolder + "-" + std::to_string(::getuid());
}

// A folder in a place others can write to (/tmp) is used only when it is really the user's own:
// a folder, no link, owned by the user and closed to everyone else. Otherwise the program takes
// a fresh one of its own.
std::string checkedPrivateFolder(const std::string& wanted) {
    static std::mutex guard;
    static std::map<std::string, std::string> fresh;
    const std::lock_guard lock(guard);
    if (const auto known = fresh.find(wanted); known != fresh.end())
        return known->second;
    makeUserFolder(wanted);
    struct stat st {};
    if (::lstat(wanted.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
        (st.st_mode & 077) == 0)
        return wanted;
    std::string pattern = std::filesystem::path(wanted).parent_path().string() + "/" + AppFolder + "-XXXXXX";
    // Failing that, nothing better: the write that follows reports the failure.
    return fresh[wanted] = ::mkdtemp(pattern.data()) ? pattern : wanted;
}

std::optional<ProgramFolders>& overridden() {
    static std::optional<ProgramFolders> folders;
    return folders;
}

std::string exeFolder() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::filesystem::current_path().string();
    return exe.parent_path().string();
}

} // namespace

InstallLayout installLayout() {
    return {MK_INSTALL_PROGRAMS, MK_INSTALL_HELPERS, MK_INSTALL_DATA};
}

Environment processEnvironment() {
    return [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
}

bool makeUserFolder(const std::string& folder) {
    if (folder.empty())
        return false;
    std::string sofar;
    std::size_t at = 0;
    while (at != std::string::npos) {
        const std::size_t next = folder.find('/', at + 1);
        sofar = folder.substr(0, next);
        at = next;
        if (sofar.empty() || sofar == "/")
            continue;
        if (::mkdir(sofar.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return isFolder(folder);
}

ProgramFolders decideFolders(const std::string& programFolder, const InstallLayout& layout,
                             const Environment& env) {
    ProgramFolders f;
    f.program = f.helpers = f.data = f.userData = f.state = programFolder;
    // Transient files never go beside the program, even a portable one: a folder others may
    // have prepared links in is no place to write through a fixed name.
    f.temp = privateTempFolder(env);
    const bool holdsBuddies = isFolder(programFolder + "/Buddies");
    if (holdsBuddies && ::access(programFolder.c_str(), W_OK) == 0)
        return f;
    // An installed program finds its prefix from where it lies; a read-only copy of a program
    // folder still holds its own data. Anything else keeps everything beside the program.
    if (!holdsBuddies) {
        std::optional<std::string> prefix = withoutTail(programFolder, layout.programs);
        if (!prefix || !isFolder(*prefix + "/" + layout.data))
            prefix = withoutTail(programFolder, layout.helpers);
        if (!prefix || !isFolder(*prefix + "/" + layout.data))
            return f;
        f.helpers = *prefix + "/" + layout.helpers;
        f.data = *prefix + "/" + layout.data;
    }
    f.portable = false;
    f.userData = baseFolder(env, "XDG_DATA_HOME", ".local/share") + "/" + AppFolder;
    f.state = baseFolder(env, "XDG_STATE_HOME", ".local/state") + "/" + AppFolder;
    return f;
}

const ProgramFolders& programFolders() {
    if (overridden())
        return *overridden();
    static const ProgramFolders decided = decideFolders(exeFolder(), installLayout(), processEnvironment());
    return decided;
}

void overrideProgramFolders(const std::string& folder) {
    ProgramFolders f;
    f.program = f.helpers = f.data = f.userData = f.state = folder;
    f.temp = folder + "/transient";
    overridden() = f;
}

std::string resolveInFolders(const ProgramFolders& folders, std::string_view literal) {
    std::string path = nativePath(literal);
    if (path.empty() || path.front() != '/')
        path.insert(path.begin(), '/');
    const std::size_t end = path.find('/', 1);
    const std::string first = path.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    if (first == "Credits.txt" || first == "About.mp3")
        return checkedPrivateFolder(folders.temp) + path;
    if (folders.portable)
        return folders.program + path;
    if (first == "Buddies") {
        // Files are read from the installed folder when the user has none of that name; folders
        // (the Buddies folder, those "remove" clears) and whatever is to be written are the user's.
        const std::string own = folders.userData + path;
        if (exists(own))
            return own;
        const std::string installed = folders.data + path;
        if (path.back() != '/' && end != std::string::npos && exists(installed))
            return installed;
        makeUserFolder(folders.userData + "/Buddies");
        return own;
    }
    if (first == "Debug.log") {
        makeUserFolder(folders.state);
        return folders.state + path;
    }
    if (first == "Extractor" || first == "SoundPlayer")
        return folders.helpers + path;
    return folders.data + path;
}

std::vector<std::string> buddyModuleFolders() {
    const ProgramFolders& f = programFolders();
    if (f.portable)
        return {f.program + "/Buddies"};
    std::vector<std::string> folders{f.userData + "/Buddies"};
    if (f.data != f.userData)
        folders.push_back(f.data + "/Buddies");
    return folders;
}

std::string unpackFolderFor(const std::string& moduleFolder) {
    const ProgramFolders& f = programFolders();
    if (f.portable)
        return moduleFolder;
    const std::string own = f.userData + "/Buddies";
    makeUserFolder(own);
    return own;
}

} // namespace platform
