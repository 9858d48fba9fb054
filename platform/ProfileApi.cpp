// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProfileApi.h"

#include "FileReplace.h"
#include "RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// One line of a profile file, as a view into the file's text (line break excluded).
struct Line {
    std::string_view text;
    std::size_t begin = 0; // offset of the line in the file
    // end - begin - text.size() is the length of the line break that text leaves out: 2 for
    // "\r\n", 1 for "\n", 0 for a last line without one. The writer keeps a replaced line's break
    // this way.
    std::size_t end = 0;   // offset just past its line break
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Only ASCII A to Z are folded, so any other bytes, UTF-8 letters included, must match exactly.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// The file's text; nothing when it is missing, cannot be read or is no regular file (a FIFO
// would block the read forever).
std::optional<std::string> readWholeFile(const char* fileName) {
    // A null or empty name counts as a missing file, so reads give the default and listings come
    // back empty.
    if (!fileName || !*fileName)
        return std::nullopt;
    platform::RegularFile f(fileName, O_RDONLY);
    if (!f.isOpen())
        return std::nullopt;
    std::string text;
    char chunk[8192];
    for (;;) {
        const ssize_t n = ::read(f.fd(), chunk, sizeof chunk);
        // A read interrupted by a signal is retried rather than taken as an error.
        if (n < 0 && errno == EINTR)
            continue;
        // A failure partway through discards what was read, so the file counts as missing rather
        // than cut short.
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        text.append(chunk, std::size_t(n));
    }
    return text;
}

std::vector<Line> splitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    // A UTF-8 byte order mark is skipped so that a header on the first line is still recognised.
    // The first line then begins at 3, and writes keep the mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        pos = 3;
    // An empty text gives no lines, and "a\n" gives one line, not a second empty one. A last line
    // without a break still ends at text.size().
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::size_t stop = nl == std::string_view::npos ? text.size() : nl;
        std::size_t next = nl == std::string_view::npos ? text.size() : nl + 1;
        std::string_view body = text.substr(pos, stop - pos);
        // Only one "\r" is dropped, the one of a "\r\n" pair.
        if (!body.empty() && body.back() == '\r')
            body.remove_suffix(1);
        lines.push_back({body, pos, next});
        pos = next;
    }
    return lines;
}

// The name of a "[section]" line, or nothing for any other line.
std::optional<std::string_view> sectionName(std::string_view line) {
    line = trim(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    // A header without "]" still counts, its name running to the end of the line: "[Main" gives
    // "Main". Anything after "]" is ignored: "[Main] ; x" gives "Main".
    std::size_t close = line.find(']');
    std::string_view name = close == std::string_view::npos ? line.substr(1) : line.substr(1, close - 1);
    return trim(name);
}

bool isComment(std::string_view line) {
    line = trim(line);
    // Only ";" starts a comment; a line starting with "#" is read as an entry.
    return !line.empty() && line.front() == ';';
}

struct Entry {
    std::string_view key;
    std::optional<std::string_view> value; // none for a line without "="
    std::size_t line = 0;
};

Entry parseEntry(std::string_view line, std::size_t index) {
    // The split is at the first "=", so a value may hold more: "a=b=c" gives key "a" and value
    // "b=c". A line without "=" becomes a key with no value.
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return {trim(line), std::nullopt, index};
    return {trim(line.substr(0, eq)), trim(line.substr(eq + 1)), index};
}

// The lines of the first section called `name`: [first, last) line indexes after its header.
struct SectionSpan {
    std::size_t header = 0, first = 0, last = 0;
};

// Only the first section of a name is used, for reads and writes alike. Its lines run up to the
// next header or to the end of the file.
std::optional<SectionSpan> findSection(const std::vector<Line>& lines, std::string_view name) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto found = sectionName(lines[i].text);
        if (!found || !sameName(*found, name))
            continue;
        std::size_t j = i + 1;
        while (j < lines.size() && !sectionName(lines[j].text))
            ++j;
        return SectionSpan{i, i + 1, j};
    }
    return std::nullopt;
}

std::vector<Entry> entriesOf(const std::vector<Line>& lines, const SectionSpan& span) {
    std::vector<Entry> entries;
    for (std::size_t i = span.first; i < span.last; ++i) {
        if (isComment(lines[i].text) || trim(lines[i].text).empty())
            continue;
        // The line index is kept so the writer can find the entry's bytes in the file.
        entries.push_back(parseEntry(lines[i].text, i));
    }
    return entries;
}

std::string_view unquote(std::string_view value) {
    // Only a matching pair is removed: "'a\"" stays as it is, and so does a lone quote, which is
    // shorter than two.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Copies a single value, cut to size - 1 characters.
std::uint32_t copyValue(std::string_view value, char* buffer, std::uint32_t size) {
    if (!buffer || size == 0)
        return 0;
    // One place is kept for the NUL. For example, "hello" with size 4 gives "hel" and returns 3.
    std::size_t n = std::min<std::size_t>(value.size(), size - 1);
    if (n > 0)
        std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return std::uint32_t(n);
}

// Copies NUL-separated items followed by a final NUL; a list that does not fit is cut and the
// result is size - 2.
std::uint32_t copyList(const std::vector<std::string>& items, char* buffer, std::uint32_t size) {
    if (!buffer || size == 0)
        return 0;
    std::string joined;
    for (const auto& item : items) {
        joined += item;
        joined += '\0';
    }
    // joined already ends each item with its NUL; the +1 is the list's final NUL. For example, "a"
    // and "bc" join to "a\0bc\0", which is 5 bytes and needs size 6.
    if (joined.size() + 1 <= size) {
        if (!joined.empty())
            std::memcpy(buffer, joined.data(), joined.size());
        buffer[joined.size()] = '\0';
        return std::uint32_t(joined.size());
    }
    // With size 1 there is room only for a single NUL.
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    // The cut may split an item. For example, size 5 with "a\0bc\0" gives "a\0b\0\0" and returns
    // 3.
    std::memcpy(buffer, joined.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

std::string lineBreakOf(std::string_view text) {
    // The file's first line break decides the style of the lines a write adds; a file without any
    // "\n" gets "\n".
    std::size_t nl = text.find('\n');
    if (nl != std::string_view::npos && nl > 0 && text[nl - 1] == '\r')
        return "\r\n";
    return "\n";
}

} // namespace

std::uint32_t GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                                       char* buffer, std::uint32_t size, const char* fileName) {
    std::string_view fallback = defaultValue ? trim(defaultValue) : std::string_view{};
    auto text = readWholeFile(fileName);
    std::vector<Line> lines = text ? splitLines(*text) : std::vector<Line>{};

    // A null section lists every header's name in file order, duplicates included.
    if (!section) {
        std::vector<std::string> names;
        for (const auto& line : lines) {
            if (auto name = sectionName(line.text))
                names.emplace_back(*name);
        }
        return copyList(names, buffer, size);
    }
    auto span = findSection(lines, section);
    // A null key lists the first matching section's keys, including lines without "="; a missing
    // section gives an empty list, which is a single NUL.
    if (!key) {
        std::vector<std::string> keys;
        if (span) {
            for (const auto& entry : entriesOf(lines, *span))
                keys.emplace_back(entry.key);
        }
        return copyList(keys, buffer, size);
    }
    if (span) {
        for (const auto& entry : entriesOf(lines, *span)) {
            // Lines without "=" never match, and the first matching key wins. The key argument is
            // trimmed before the comparison.
            if (entry.value && sameName(entry.key, trim(key)))
                return copyValue(unquote(*entry.value), buffer, size);
        }
    }
    // The default is trimmed but not unquoted.
    return copyValue(fallback, buffer, size);
}

std::uint32_t GetPrivateProfileSectionA(const char* section, char* buffer, std::uint32_t size,
                                        const char* fileName) {
    auto text = readWholeFile(fileName);
    std::vector<Line> lines = text ? splitLines(*text) : std::vector<Line>{};
    std::vector<std::string> items;
    if (section) {
        if (auto span = findSection(lines, section)) {
            for (const auto& entry : entriesOf(lines, *span)) {
                // Key and value come back trimmed and joined by a bare "=", with their quotes
                // kept. A line without "=" is listed as its key alone.
                std::string item(entry.key);
                if (entry.value) {
                    item += '=';
                    item += *entry.value;
                }
                items.push_back(std::move(item));
            }
        }
    }
    return copyList(items, buffer, size);
}

bool WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* fileName) {
    // These refusals leave errno as it was.
    if (!section || !fileName || !*fileName)
        return false;
    // A FIFO, device or folder in the file's place is left alone.
    if (!platform::notRegularFile(fileName).empty()) {
        errno = EINVAL;
        return false;
    }
    // The lock lives until the function returns, so the read below and the replace that follows
    // both happen under it.
    const platform::FileWriteLock lock(fileName, key && value);
    auto existing = readWholeFile(fileName);
    // A missing file is edited as empty text. existing is kept so that a deletion from a missing
    // file reports false.
    std::string text = existing.value_or(std::string{});
    const std::string eol = lineBreakOf(text);
    std::vector<Line> lines = splitLines(text);
    auto span = findSection(lines, section);

    std::string result;
    if (!key) {
        // Remove the whole section, header included.
        if (!span)
            return existing.has_value();
        std::size_t from = lines[span->header].begin;
        // Comments and blank lines between the section's last entry and the next header are
        // removed along with it.
        std::size_t to = span->last < lines.size() ? lines[span->last].begin : text.size();
        result = text.substr(0, from) + text.substr(to);
        return platform::replaceFileText(fileName, result);
    }

    const std::string_view wantedKey = trim(key);
    if (span) {
        for (const auto& entry : entriesOf(lines, *span)) {
            // Only the first matching key is changed or deleted; later duplicates stay.
            if (!sameName(entry.key, wantedKey))
                continue;
            const Line& line = lines[entry.line];
            if (!value)
                return platform::replaceFileText(fileName,
                                                 text.substr(0, line.begin) + text.substr(line.end));
            // The key keeps its spelling from the file and the value is written as given, not
            // trimmed or quoted. Spaces around the old "=" are dropped.
            std::string replaced(entry.key);
            replaced += '=';
            replaced += value;
            std::string_view lineBreak = std::string_view(text).substr(
                line.begin + line.text.size(), line.end - line.begin - line.text.size());
            result = text.substr(0, line.begin) + replaced + std::string(lineBreak) + text.substr(line.end);
            // A replaced last line without a break gets one: "[a]\nk=1" becomes "[a]\nk=2\n".
            if (lineBreak.empty() && line.end == text.size())
                result += eol;
            return platform::replaceFileText(fileName, result);
        }
        if (!value)
            return existing.has_value();
        // Append the key after the section's last non-blank line.
        std::size_t insertAfter = span->header;
        for (std::size_t i = span->first; i < span->last; ++i) {
            if (!trim(lines[i].text).empty())
                insertAfter = i;
        }
        const Line& anchor = lines[insertAfter];
        std::string prefix = text.substr(0, anchor.end);
        // When the anchor is a last line without a break, one is added before the new key.
        if (anchor.end == text.size() && !prefix.empty() && prefix.back() != '\n')
            prefix += eol;
        result = prefix + std::string(wantedKey) + "=" + value + eol + text.substr(anchor.end);
        return platform::replaceFileText(fileName, result);
    }
    if (!value)
        return existing.has_value();
    result = text;
    // A new section goes at the end of the file, after a line break when the text lacks one. Its
    // name and key are trimmed.
    if (!result.empty() && result.back() != '\n')
        result += eol;
    result += "[" + std::string(trim(section)) + "]" + eol + std::string(wantedKey) + "=" + value + eol;
    return platform::replaceFileText(fileName, result);
}
