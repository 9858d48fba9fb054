// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProfileApi.h"

#include "FileDescriptor.h"
#include "RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// One line of a profile file, as a view into the file's text (line break excluded).
struct Line {
    std::string_view text;
    std::size_t begin = 0; // offset of the line in the file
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
    if (!fileName || !*fileName)
        return std::nullopt;
    platform::RegularFile f(fileName, O_RDONLY);
    if (!f.isOpen())
        return std::nullopt;
    std::string text;
    char chunk[8192];
    for (;;) {
        const ssize_t n = ::read(f.fd(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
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
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        pos = 3;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::size_t stop = nl == std::string_view::npos ? text.size() : nl;
        std::size_t next = nl == std::string_view::npos ? text.size() : nl + 1;
        std::string_view body = text.substr(pos, stop - pos);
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
    std::size_t close = line.find(']');
    std::string_view name = close == std::string_view::npos ? line.substr(1) : line.substr(1, close - 1);
    return trim(name);
}

bool isComment(std::string_view line) {
    line = trim(line);
    return !line.empty() && line.front() == ';';
}

struct Entry {
    std::string_view key;
    std::optional<std::string_view> value; // none for a line without "="
    std::size_t line = 0;
};

Entry parseEntry(std::string_view line, std::size_t index) {
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return {trim(line), std::nullopt, index};
    return {trim(line.substr(0, eq)), trim(line.substr(eq + 1)), index};
}

// The lines of the first section called `name`: [first, last) line indexes after its header.
struct SectionSpan {
    std::size_t header = 0, first = 0, last = 0;
};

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
        entries.push_back(parseEntry(lines[i].text, i));
    }
    return entries;
}

std::string_view unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Copies a single value, cut to size - 1 characters.
std::uint32_t copyValue(std::string_view value, char* buffer, std::uint32_t size) {
    if (!buffer || size == 0)
        return 0;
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
    if (joined.size() + 1 <= size) {
        if (!joined.empty())
            std::memcpy(buffer, joined.data(), joined.size());
        buffer[joined.size()] = '\0';
        return std::uint32_t(joined.size());
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, joined.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

// The file a path finally names: symbolic links are followed (a relative link from its own
// folder), so that a write lands in the link's target and the link stays. Fails with ELOOP
// after as many links as the system itself follows.
std::optional<std::string> followLinks(std::string path) {
    for (int links = 0; links < 40; ++links) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::string target(std::size_t(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0)
            return std::nullopt;
        target.resize(std::size_t(n));
        if (!target.empty() && target.front() != '/') {
            const std::size_t slash = path.rfind('/');
            target = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + target;
        }
        path = std::move(target);
    }
    errno = ELOOP;
    return std::nullopt;
}

// Holds the advisory lock (flock) that makes the read-modify-write of one profile file whole
// among threads, objects and programs: without it, two writers that read the same old text each
// write back only their own change. Every write replaces the file by a new one, so a lock taken on
// a file that was replaced meanwhile is taken again on the file now there. `create` makes a
// missing file (empty) to hold the lock; otherwise a missing file stays unlocked and missing.
// Where no lock can be had, the write goes on without one, as it always did.
class ProfileLock {
public:
    ProfileLock(const char* fileName, bool create) {
        const int saved = errno;
        const auto target = followLinks(fileName);
        for (int tries = 0; target && tries < 100 && !file_.valid(); ++tries) {
            platform::FileDescriptor f(
                ::open(target->c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (create ? O_CREAT : 0),
                       0666));
            if (!f.valid() || ::flock(f.get(), LOCK_EX) != 0)
                break;
            struct stat held {
            }, named{};
            if (::fstat(f.get(), &held) == 0 && ::stat(target->c_str(), &named) == 0 &&
                held.st_dev == named.st_dev && held.st_ino == named.st_ino)
                file_ = std::move(f);
        }
        errno = saved;
    }

private:
    platform::FileDescriptor file_;
};

// Rewrites the existing file itself: its mode, owner and links stay as they are. Not atomic, so
// only for a file whose folder takes no new file, or whose owner a new file could not keep.
bool writeInPlace(const std::string& path, const std::string& text) {
    platform::RegularFile file(path, O_WRONLY);
    if (!file.isOpen()) {
        if (!file.notRegular().empty())
            errno = EINVAL;
        else
            errno = file.error();
        return false;
    }
    // Room for a longer text is taken first: when the disk has none, the old text is still whole.
    struct stat st {};
    if (::fstat(file.fd(), &st) != 0)
        return false;
    if (off_t(text.size()) > st.st_size) {
        const int cause = ::posix_fallocate(file.fd(), 0, off_t(text.size()));
        if (cause != 0) {
            if (::ftruncate(file.fd(), st.st_size) != 0) {
                // The old size could not be restored either; the cause above is what matters.
            }
            errno = cause;
            return false;
        }
    }
    if (!platform::writeAll(file.fd(), text, 0) || ::ftruncate(file.fd(), off_t(text.size())) != 0)
        return false;
    if (!file.close()) {
        errno = file.error();
        return false;
    }
    return true;
}

// Writes the whole text as the file's new content. The text goes to a temporary file beside the
// file, which then replaces it, so a failed or interrupted write leaves the old content whole.
// The new file gets the old one's mode and owner; where it could not keep the owner, or no
// temporary file can be made there (a writable file in a read-only folder), the file is
// rewritten in place. False, with errno set, when the text did not reach the file.
bool writeFileReplacing(const char* fileName, const std::string& text) {
    const auto target = followLinks(fileName);
    if (!target)
        return false;
    struct stat old {};
    const bool exists = ::stat(target->c_str(), &old) == 0;

    std::string temp = *target + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        const int cause = errno;
        if (exists && (cause == EACCES || cause == EPERM || cause == EROFS))
            return writeInPlace(*target, text);
        errno = cause;
        return false;
    }
    auto giveUp = [&](int cause) {
        ::close(fd);
        ::unlink(temp.c_str());
        errno = cause;
        return false;
    };
    if (exists) {
        if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
            ::fchown(fd, old.st_uid, old.st_gid) != 0) {
            ::close(fd);
            ::unlink(temp.c_str());
            return writeInPlace(*target, text);
        }
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            return giveUp(errno);
    } else {
        // The usual permissions of a new file of the user's rather than mkstemp's 0600.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(fd, 0666 & ~mask) != 0)
            return giveUp(errno);
    }
    if (!platform::writeAll(fd, text, 0))
        return giveUp(errno);
    if (::close(fd) != 0) {
        const int cause = errno;
        ::unlink(temp.c_str());
        errno = cause;
        return false;
    }
    if (std::rename(temp.c_str(), target->c_str()) != 0) {
        const int cause = errno;
        ::unlink(temp.c_str());
        errno = cause;
        return false;
    }
    return true;
}

std::string lineBreakOf(std::string_view text) {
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

    if (!section) {
        std::vector<std::string> names;
        for (const auto& line : lines) {
            if (auto name = sectionName(line.text))
                names.emplace_back(*name);
        }
        return copyList(names, buffer, size);
    }
    auto span = findSection(lines, section);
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
            if (entry.value && sameName(entry.key, trim(key)))
                return copyValue(unquote(*entry.value), buffer, size);
        }
    }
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
    if (!section || !fileName || !*fileName)
        return false;
    // A FIFO, device or folder in the file's place is left alone.
    if (!platform::notRegularFile(fileName).empty()) {
        errno = EINVAL;
        return false;
    }
    const ProfileLock lock(fileName, key && value);
    auto existing = readWholeFile(fileName);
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
        std::size_t to = span->last < lines.size() ? lines[span->last].begin : text.size();
        result = text.substr(0, from) + text.substr(to);
        return writeFileReplacing(fileName, result);
    }

    const std::string_view wantedKey = trim(key);
    if (span) {
        for (const auto& entry : entriesOf(lines, *span)) {
            if (!sameName(entry.key, wantedKey))
                continue;
            const Line& line = lines[entry.line];
            if (!value)
                return writeFileReplacing(fileName, text.substr(0, line.begin) + text.substr(line.end));
            std::string replaced(entry.key);
            replaced += '=';
            replaced += value;
            std::string_view lineBreak = std::string_view(text).substr(
                line.begin + line.text.size(), line.end - line.begin - line.text.size());
            result = text.substr(0, line.begin) + replaced + std::string(lineBreak) + text.substr(line.end);
            if (lineBreak.empty() && line.end == text.size())
                result += eol;
            return writeFileReplacing(fileName, result);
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
        if (anchor.end == text.size() && !prefix.empty() && prefix.back() != '\n')
            prefix += eol;
        result = prefix + std::string(wantedKey) + "=" + value + eol + text.substr(anchor.end);
        return writeFileReplacing(fileName, result);
    }
    if (!value)
        return existing.has_value();
    result = text;
    if (!result.empty() && result.back() != '\n')
        result += eol;
    result += "[" + std::string(trim(section)) + "]" + eol + std::string(wantedKey) + "=" + value + eol;
    return writeFileReplacing(fileName, result);
}
