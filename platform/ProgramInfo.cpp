// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramInfo.h"

#include <filesystem>
#include <string_view>
#include <system_error>

namespace platform {

std::optional<int> answerInfoRequest(int argc, const char* const* argv, std::string_view program,
                                     std::string_view version, std::string_view usage, std::FILE* out) {
    const auto print = [out](std::string_view text) {
        return std::fwrite(text.data(), 1, text.size(), out) == text.size();
    };
    // argv[0] is skipped, and whichever of the two words comes first decides.
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--help")
            return print(usage) && std::fflush(out) == 0 ? 0 : 1;
        if (word == "--version")
            return print(program) && print(" ") && print(version) && print("\n") && std::fflush(out) == 0 ? 0
                                                                                                          : 1;
    }
    return std::nullopt;
}

std::string commandName(std::string_view fallback) {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // When /proc/self/exe cannot be read or names no file, the fallback is used.
    if (error || exe.filename().empty())
        return std::string(fallback);
    return exe.filename().string();
}

} // namespace platform
