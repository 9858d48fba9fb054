#include "ProgramInfo.h"

#include <string_view>

namespace platform {

std::optional<int> answerInfoRequest(int argc, const char* const* argv, std::string_view program,
                                     std::string_view version, std::string_view usage, std::ostream& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--help") {
            out << usage;
            return out.flush() ? 0 : 1;
        }
        if (word == "--version") {
            out << program << ' ' << version << '\n';
            return out.flush() ? 0 : 1;
        }
    }
    return std::nullopt;
}

} // namespace platform
