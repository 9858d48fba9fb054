// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClsIniFile.h"

#include "platform/ProfileApi.h"
#include "platform/RegularFile.h"
#include "platform/VbError.h"

#include <cerrno>
#include <string_view>
#include <vector>

namespace tansy {

namespace {

// Splits the first n characters at every NUL, keeping empty pieces; n = 0 gives no pieces.
Texts splitAtNul(const char* buffer, std::uint32_t n) {
    Texts pieces;
    if (n == 0)
        return pieces;
    const std::string_view text(buffer, n);
    std::size_t start = 0;
    for (;;) {
        const std::size_t nul = text.find('\0', start);
        if (nul == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            break;
        }
        pieces.emplace_back(text.substr(start, nul - start));
        start = nul + 1;
    }
    return pieces;
}

// A FIFO, device or folder where the profile belongs is refused with its name, rather than
// read as a missing file.
void refuseIrregular(const std::string& path) {
    ClsIniFile::refuseBadName(path);
    const std::string what = platform::notRegularFile(path);
    if (!what.empty())
        throw platform::VbError::forFile(path, 0, what, "Tansylib");
}

} // namespace

void ClsIniFile::refuseBadName(const std::string& path) {
    if (path.find('\0') != std::string::npos)
        throw platform::VbError(platform::vberr::BadFileName, "Tansylib",
                                platform::standardErrorDescription(platform::vberr::BadFileName) +
                                    ": the path holds a NUL");
}

GeneralValue ClsIniFile::GetValue(const std::string& strSection, const std::string& strKey) const {
    refuseIrregular(file_);
    std::vector<char> buffer(BufferSize);
    const auto n = GetPrivateProfileStringA(strSection.c_str(), strKey.c_str(), nullptr, buffer.data(),
                                            BufferSize, file_.c_str());
    return std::string(buffer.data(), n);
}

void ClsIniFile::WriteValue(const std::string& strSection, const std::string& strKey,
                            const GeneralValue& vntValue) {
    const std::string text = toText(vntValue);
    // A line break would start lines of its own in the file, and a NUL would cut the text short.
    for (const std::string* part : {&strSection, &strKey, &text}) {
        if (part->find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            throw platform::VbError(platform::vberr::InvalidCall, "Tansylib",
                                    platform::standardErrorDescription(platform::vberr::InvalidCall) +
                                        ": a section, key or value holds a line break or a NUL");
    }
    // A key with "=" would be read back cut at it, and one that begins with ";" or "[" would be
    // read as a comment or a section: none could be read back.
    const std::size_t first = strKey.find_first_not_of(" \t");
    if (strKey.find('=') != std::string::npos ||
        (first != std::string::npos && (strKey[first] == ';' || strKey[first] == '[')))
        throw platform::VbError(platform::vberr::InvalidCall, "Tansylib",
                                platform::standardErrorDescription(platform::vberr::InvalidCall) +
                                    ": the key '" + strKey + "' holds \"=\" or begins with \";\" or \"[\"");
    refuseIrregular(file_);
    errno = 0;
    if (!WritePrivateProfileStringA(strSection.c_str(), strKey.c_str(), text.c_str(), file_.c_str())) {
        // The file can only be missing when its folder is: "Path not found", with the system's
        // own reason kept for a message to end with.
        const int cause = errno ? errno : EIO;
        const platform::VbError named = platform::VbError::forFile(file_, cause == ENOENT ? ENOTDIR : cause);
        throw platform::VbError(named.number(), "Tansylib", named.description(), 0, cause);
    }
}

GeneralValue ClsIniFile::GetSection(const std::string& strSection) const {
    refuseIrregular(file_);
    std::vector<char> buffer(BufferSize);
    const auto n = GetPrivateProfileSectionA(strSection.c_str(), buffer.data(), BufferSize, file_.c_str());
    return splitAtNul(buffer.data(), n);
}

GeneralValue ClsIniFile::GetSectionKeys(const std::string& strSection) const {
    refuseIrregular(file_);
    std::vector<char> buffer(BufferSize);
    const auto n = GetPrivateProfileStringA(strSection.c_str(), nullptr, nullptr, buffer.data(), BufferSize,
                                            file_.c_str());
    return splitAtNul(buffer.data(), n);
}

} // namespace tansy
