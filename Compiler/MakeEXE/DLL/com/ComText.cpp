// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComText.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace tansy::com {

namespace {

// U+FFFD, written in place of every ill-formed sequence in either direction.
constexpr char32_t Replacement = 0xFFFD;

// Encodes one code point in one to four bytes. For example, U+00E9 becomes C3 A9 (0xC0|3, then
// 0x80|0x29). The four-byte branch takes everything from U+10000 up, which utf16ToUtf8 caps at
// U+10FFFF.
void putUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Above U+FFFF this writes a surrogate pair. For U+1F600, subtracting 0x10000 leaves 0xF600, whose
// top ten bits 0x3D give D83D and low ten bits 0x200 give DE00.
void putUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += char16_t(c);
    } else {
        c -= 0x10000;
        out += char16_t(0xD800 + (c >> 10));
        out += char16_t(0xDC00 + (c & 0x3FF));
    }
}

// Returns -1 for any non-hex character, which parseGuid treats as failure.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // No UTF-8 sequence yields more UTF-16 units than it has bytes, so this reserve is never
    // outgrown.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0, minimum = 0;
        if (lead < 0x80) {
            out += char16_t(lead);
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1, c = lead & 0x1F, minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2, c = lead & 0x0F, minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3, c = lead & 0x07, minimum = 0x10000;
        } else {
            out += char16_t(Replacement);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        // Reads at most `extra` continuation bytes, stopping at the end of the text or at the
        // first byte not of the form 10xxxxxx.
        for (; j < text.size() && j <= i + std::size_t(extra); ++j) {
            const auto next = static_cast<unsigned char>(text[j]);
            if ((next & 0xC0) != 0x80)
                break;
            c = (c << 6) | (next & 0x3F);
        }
        // A sequence cut short, overlong, a surrogate or beyond U+10FFFF is one replacement for
        // the bytes it consumed; the byte that broke it starts afresh.
        if (j != i + 1 + std::size_t(extra) || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            putUtf16(out, Replacement);
        else
            putUtf16(out, c);
        // For E2 82 followed by 'A', j stops at the 'A', so one U+FFFD covers E2 82 and decoding
        // resumes at the 'A'.
        i = j;
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate followed by a low one combines. D83D DE00 gives 0x10000 + (0x3D << 10)
        // + 0x200 = U+1F600, and the low unit is skipped.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = Replacement;
        }
        putUtf8(out, c);
    }
    return out;
}

// Writes each field most significant nibble first in upper-case hex. Data4's first two bytes form
// the fourth group and its last six the fifth.
std::string guidText(const GUID& g) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string s = "{";
    auto put = [&](std::uint64_t v, int nibbles) {
        for (int k = nibbles - 1; k >= 0; --k)
            s += digits[(v >> (4 * k)) & 0xF];
    };
    put(g.Data1, 8);
    s += '-';
    put(g.Data2, 4);
    s += '-';
    put(g.Data3, 4);
    s += '-';
    put(g.Data4[0], 2);
    put(g.Data4[1], 2);
    s += '-';
    for (int k = 2; k < 8; ++k)
        put(g.Data4[k], 2);
    s += '}';
    return s;
}

// Needs exactly 38 characters with dashes at 9, 14, 19 and 24, leaving 32 digits read as 16 bytes.
// The first three fields are assembled big-endian as written, which reverses guidText.
std::optional<GUID> parseGuid(std::string_view t) {
    // {8-4-4-4-12}
    if (t.size() != 38 || t.front() != '{' || t.back() != '}')
        return std::nullopt;
    for (std::size_t dash : {9u, 14u, 19u, 24u})
        if (t[dash] != '-')
            return std::nullopt;
    std::string hex;
    for (std::size_t i = 1; i < 37; ++i)
        if (t[i] != '-')
            hex += t[i];
    std::uint8_t bytes[16];
    for (int i = 0; i < 16; ++i) {
        // hexDigit takes either letter case, so lower-case text parses to the same GUID that
        // guidText prints in upper case.
        const int hi = hexDigit(hex[2 * i]), lo = hexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        bytes[i] = std::uint8_t(hi << 4 | lo);
    }
    GUID g{};
    g.Data1 = std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 |
              bytes[3];
    g.Data2 = std::uint16_t(bytes[4] << 8 | bytes[5]);
    g.Data3 = std::uint16_t(bytes[6] << 8 | bytes[7]);
    for (int i = 0; i < 8; ++i)
        g.Data4[i] = bytes[8 + i];
    return g;
}

// Uses an absolute XDG_CONFIG_HOME, else $HOME/.config. When HOME is unset or empty, the password
// database entry supplies it. With none of these the result starts at "/.config".
std::string registryFile() {
    // A relative XDG_CONFIG_HOME is invalid by the base-directory rules and is ignored.
    std::string base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* pw = ::getpwuid(::getuid());
            home = pw ? pw->pw_dir : "";
        }
        base = std::string(home) + "/.config";
    }
    return base + "/com/registry.ini";
}

} // namespace tansy::com
