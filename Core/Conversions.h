// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>

namespace mallowkin {

// The conversions the runtime applies to stored texts, with the errors of the original
// language: 13 "Type mismatch" for a text that is no value of the type (also the empty text),
// 6 "Overflow" for a number out of range.

// "True"/"False" in any letter case, or a number (0 is False, any other True).
bool CBool(const QString& text);
// A single-precision number.
float CSng(const QString& text);
// A 32-bit integer; fractions round to the nearest even integer, as the original did.
std::int32_t CLng(const QString& text);

// "True" or "False".
QString boolText(bool value);

} // namespace mallowkin
