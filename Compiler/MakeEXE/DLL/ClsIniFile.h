// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GeneralValue.h"

#include <string>

namespace tansy {

// Reads and writes one profile (INI) file through the profile functions. Holds only the path;
// every call opens the file afresh, so two objects on one file see each other's writes.
class ClsIniFile {
public:
    // Every read goes through a buffer of this many characters.
    static constexpr unsigned BufferSize = 4096;

    const std::string& file() const { return file_; }
    void setFile(std::string path) { file_ = std::move(path); }

    // The key's value as text; the empty text when the file, section or key is missing.
    GeneralValue GetValue(const std::string& strSection, const std::string& strKey) const;
    // Writes the value's text form; a value without one (null, an array) raises the conversion
    // error and writes nothing. A section, key or value with a line break or NUL, and a key that
    // holds "=" or begins with ";" or "[", are refused (5), and a write that does not reach the
    // file raises the cause with the file named. Writes to one file from several objects, threads
    // or programs follow one another, each whole.
    void WriteValue(const std::string& strSection, const std::string& strKey, const GeneralValue& vntValue);
    // The section's lines ("key=value"), with one empty last element when there are any.
    GeneralValue GetSection(const std::string& strSection) const;
    // The section's key names, with one empty last element when there are any.
    GeneralValue GetSectionKeys(const std::string& strSection) const;

    // A path that holds a NUL would name another file than the one given: raises "Bad file name".
    static void refuseBadName(const std::string& path);

private:
    std::string file_;
};

} // namespace tansy
