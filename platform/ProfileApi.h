// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The Windows profile (INI file) functions, with the behaviours their callers rely on:
// - a missing file, section or key yields the default (the empty text for a null default);
// - a result counts the characters placed in the buffer, without the final NUL;
// - a value that does not fit is cut to size - 1 characters (result size - 1);
// - a list (section lines, key names, section names) that does not fit is cut, ends with two
//   NULs and the result is size - 2;
// - section and key names are compared without regard to ASCII case; spaces and tabs around
//   names and values are trimmed; one pair of matching quotes around a value is removed;
// - lines starting with ";" are comments;
// - a write creates the file and the section, replaces a value in place and keeps every other
//   line, comment and section byte for byte; a null value deletes the key, a null key the
//   whole section;
// - writes to one file from several threads or programs follow one another, each whole (an
//   advisory lock on the file around its read-modify-write).
// Bytes pass through unchanged (UTF-8 here).

std::uint32_t GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                                       char* buffer, std::uint32_t size, const char* fileName);

std::uint32_t GetPrivateProfileSectionA(const char* section, char* buffer, std::uint32_t size,
                                        const char* fileName);

bool WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* fileName);
