// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Text conversions shared by the server and its client helper.

#include "ComTypes.h"

#include <optional>
#include <string>
#include <string_view>

namespace tansy::com {

// UTF-8 to UTF-16 and back. Ill-formed input (a broken UTF-8 sequence, a lone surrogate) turns
// into U+FFFD rather than failing: automation texts are never refused for their content.
std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

// "{4E7144F6-EE46-45BA-B8F2-5B2D0A280D7F}", upper case as the registry holds it.
std::string guidText(const GUID& guid);
// Reads a GUID in braces, either case; nothing for anything else.
std::optional<GUID> parseGuid(std::string_view text);

// The per-user class registry: ${XDG_CONFIG_HOME:-~/.config}/com/registry.ini. One section per
// key path (as under HKEY_CURRENT_USER\Software\Classes), "@" naming a key's default value.
std::string registryFile();
inline constexpr char DefaultValue[] = "@";

} // namespace tansy::com
