#include "Sound.h"

#include <algorithm>
#include <cctype>

namespace platform {

std::optional<MediaCommand> parseMediaCommand(std::string_view command) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t pos = 0;
    while (pos < command.size() && isBlank(command[pos]))
        ++pos;
    const std::size_t verbStart = pos;
    while (pos < command.size() && !isBlank(command[pos]))
        ++pos;
    MediaCommand parsed;
    parsed.verb = std::string(command.substr(verbStart, pos - verbStart));
    std::transform(parsed.verb.begin(), parsed.verb.end(), parsed.verb.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    while (pos < command.size() && isBlank(command[pos]))
        ++pos;
    if (parsed.verb.empty() || pos >= command.size() || command[pos] != '"')
        return std::nullopt;
    const std::size_t close = command.find('"', pos + 1);
    if (close == std::string_view::npos)
        return std::nullopt;
    parsed.device = std::string(command.substr(pos + 1, close - pos - 1));
    if (parsed.device.empty())
        return std::nullopt;
    return parsed;
}

} // namespace platform
