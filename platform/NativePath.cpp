#include "NativePath.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace platform {

namespace {
std::optional<std::string>& overriddenFolder() {
    static std::optional<std::string> folder;
    return folder;
}
} // namespace

std::string nativePath(std::string_view literal) {
    std::string path(literal);
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    return path;
}

std::string programFolder() {
    if (overriddenFolder())
        return *overriddenFolder();
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::filesystem::current_path().string();
    return exe.parent_path().string();
}

void overrideProgramFolder(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    overriddenFolder() = std::move(folder);
}

std::string inProgramFolder(std::string_view literal) {
    std::string path = nativePath(literal);
    if (path.empty() || path.front() != '/')
        path.insert(path.begin(), '/');
    return programFolder() + path;
}

} // namespace platform
