#include "ClsIniFile.h"

#include "platform/ProfileApi.h"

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

} // namespace

GeneralValue ClsIniFile::GetValue(const std::string& strSection, const std::string& strKey) const {
    std::vector<char> buffer(BufferSize);
    const auto n = GetPrivateProfileStringA(strSection.c_str(), strKey.c_str(), nullptr, buffer.data(),
                                            BufferSize, file_.c_str());
    return std::string(buffer.data(), n);
}

void ClsIniFile::WriteValue(const std::string& strSection, const std::string& strKey,
                            const GeneralValue& vntValue) {
    const std::string text = toText(vntValue);
    WritePrivateProfileStringA(strSection.c_str(), strKey.c_str(), text.c_str(), file_.c_str());
}

GeneralValue ClsIniFile::GetSection(const std::string& strSection) const {
    std::vector<char> buffer(BufferSize);
    const auto n = GetPrivateProfileSectionA(strSection.c_str(), buffer.data(), BufferSize, file_.c_str());
    return splitAtNul(buffer.data(), n);
}

GeneralValue ClsIniFile::GetSectionKeys(const std::string& strSection) const {
    std::vector<char> buffer(BufferSize);
    const auto n = GetPrivateProfileStringA(strSection.c_str(), nullptr, nullptr, buffer.data(), BufferSize,
                                            file_.c_str());
    return splitAtNul(buffer.data(), n);
}

} // namespace tansy
