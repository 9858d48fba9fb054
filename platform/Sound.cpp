// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sound.h"

#include <algorithm>
#include <cctype>

namespace platform {

std::optional<MediaCommand> parseMediaCommand(std::string_view command) {
    // One command per string: a line break (or a NUL, which ends a file name early) could carry a
    // second one past whoever passes the string on.
    if (command.find_first_of(std::string_view("\n\0", 2)) != std::string_view::npos)
        return std::nullopt;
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
    // The strings have no room for a quote in a path: another one after the device means that the
    // path held one and was cut short.
    if (close == std::string_view::npos || command.find('"', close + 1) != std::string_view::npos)
        return std::nullopt;
    parsed.device = std::string(command.substr(pos + 1, close - pos - 1));
    if (parsed.device.empty())
        return std::nullopt;
    return parsed;
}

} // namespace platform
