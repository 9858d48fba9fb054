// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileExists.h"

#include <dirent.h>
#include <string_view>
#include <sys/stat.h>

namespace builder {

namespace {

// "*" matches any run of characters, "?" any one character; nothing else is special.
bool wildcardMatch(std::string_view pattern, std::string_view name) {
    // Matches greedily, remembering the last star; on a mismatch it retries with that star taking
    // one more character. For "*.exe" and "a.exe", the star first takes nothing, '.' fails against
    // 'a', the star takes "a", and the rest matches. Letter case counts.
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest of a name.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// stat follows symbolic links, so a link to a regular file counts. Names starting with '.' are
// excluded, and that includes "." and "..".
bool plainVisibleFile(const std::string& path, std::string_view name) {
    struct stat st {};
    return !name.empty() && name.front() != '.' && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

bool FileExists(const std::string& path) {
    if (path.empty() || path.back() == '\\' || path.back() == '/')
        return false;
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    const std::string_view name = std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
    // Without a wildcard, the one path is checked directly and no directory is read.
    if (name.find_first_of("*?") == std::string_view::npos)
        return plainVisibleFile(path, name);

    // A folder that cannot be opened counts as holding no match.
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view entryName(entry->d_name);
        // The search stops at the first entry that both fits the pattern and is a plain visible
        // file.
        if (wildcardMatch(name, entryName) && plainVisibleFile(folder + "/" + entry->d_name, entryName)) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

} // namespace builder
