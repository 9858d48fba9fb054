// SPDX-License-Identifier: GPL-3.0-or-later
#include "IniText.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>
#include <utility>

namespace platform {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The white space the toolkit trims around a name.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int hexValue(char16_t c) {
    static constexpr char digits[] = "0123456789abcdef";
    const char lower = c >= 'A' && c <= 'F' ? char(c - 'A' + 'a') : char(c);
    const char* at = c > 0 && c < 0x80 ? std::strchr(digits, lower) : nullptr;
    return at ? int(at - digits) : -1;
}

QByteArray hex(unsigned value, int digits) {
    return QByteArray::number(value, 16).toUpper().rightJustified(digits, '0');
}

// A section's or key's name as written: letters, digits, '_', '-' and '.' stand as they are, a
// '/' is written '\', anything else as "%XX" or "%UXXXX".
QByteArray escapedName(const QString& name) {
    QByteArray out;
    for (const QChar qc : name) {
        const char16_t c = qc.unicode();
        if (c == '/')
            out += '\\';
        else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                 c == '-' || c == '.')
            out += char(c);
        else if (c <= 0xFF)
            out += '%' + hex(c, 2);
        else
            out += "%U" + hex(c, 4);
    }
    return out;
}

QString unescapedName(QByteArrayView bytes) {
    const QString text = QString::fromUtf8(bytes);
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (c == u'\\') {
            out += u'/';
            ++i;
            continue;
        }
        if (c == u'%' && i + 1 < text.size()) {
            const qsizetype first = text.at(i + 1) == u'U' ? i + 2 : i + 1;
            const qsizetype digits = first == i + 2 ? 4 : 2;
            char16_t code = 0;
            bool ok = first + digits <= text.size();
            for (qsizetype d = 0; ok && d < digits; ++d) {
                const int h = hexValue(text.at(first + d).unicode());
                ok = h >= 0;
                code = char16_t(code * 16 + h);
            }
            if (ok) {
                out += QChar(code);
                i = first + digits;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

QByteArray sectionHeader(const QString& section) {
    if (section.isEmpty())
        return "[General]";
    const QByteArray name = escapedName(section);
    return name.compare("general", Qt::CaseInsensitive) == 0 ? "[%General]" : '[' + name + ']';
}

// A value as written: control characters and '"' and '\' escaped, the rest as UTF-8, quoted when
// it holds ';', ',' or '=' or starts or ends with a space; a leading '@' doubled, since the
// toolkit's own values of other kinds start with one, and a text with a NUL in its "@String()".
QByteArray escapedValue(const QString& value) {
    const QString text = value.contains(QChar(0)) ? QLatin1String("@String(") + value + u')'
                         : value.startsWith(u'@') ? u'@' + value
                                                  : value;
    QByteArray out;
    QString plain;
    const auto flush = [&] {
        out += plain.toUtf8();
        plain.clear();
    };
    bool quoted = false;
    // After a "\x1" or "\0", a hex digit would be taken into the escape: it is escaped too.
    bool escapeHexDigit = false;
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == ';' || c == ',' || c == '=')
            quoted = true;
        if (escapeHexDigit && hexValue(c) >= 0) {
            flush();
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeHexDigit = false;
        static constexpr char named[][2] = {{'\a', 'a'}, {'\b', 'b'}, {'\f', 'f'}, {'\n', 'n'}, {'\r', 'r'},
                                            {'\t', 't'}, {'\v', 'v'}, {'"', '"'},  {'\\', '\\'}};
        const auto* escape = std::find_if(std::begin(named), std::end(named),
                                          [&](const char(&pair)[2]) { return c == char16_t(pair[0]); });
        if (escape != std::end(named)) {
            flush();
            out += '\\';
            out += (*escape)[1];
        } else if (c == 0) {
            flush();
            out += "\\0";
            escapeHexDigit = true;
        } else if (c <= 0x1F) {
            flush();
            out += "\\x" + QByteArray::number(c, 16);
            escapeHexDigit = true;
        } else {
            plain += qc;
        }
    }
    flush();
    if (quoted || out.startsWith(' ') || out.endsWith(' '))
        out = '"' + out + '"';
    return out;
}

// A value's text between its '=' and the line's end or comment, its escapes and quotes undone.
QString unescapedValue(QByteArrayView v) {
    QString out;
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < v.size() && isBlank(v[i]))
            ++i;
    };
    skipBlanks();
    // Blanks at the end of an unquoted value are no part of it; those an escape or quote made are.
    qsizetype chopLimit = 0;
    bool quoted = false, inQuotes = false;
    while (i < v.size()) {
        const char ch = v[i];
        if (ch == '\\') {
            if (++i == v.size()) {
                out += u'\\'; // at the line's end it joins no next line, and stays
                break;
            }
            const char code = v[i++];
            static constexpr char named[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                                {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                                {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
            const auto* escape = std::find_if(std::begin(named), std::end(named),
                                              [&](const char(&pair)[2]) { return code == pair[0]; });
            if (escape != std::end(named)) {
                out += QLatin1Char((*escape)[1]);
            } else if (code == 'x' || (code >= '0' && code <= '7')) {
                const int base = code == 'x' ? 16 : 8;
                char16_t number = code == 'x' ? 0 : char16_t(code - '0');
                bool any = code != 'x';
                for (int d; i < v.size() && (d = hexValue(char16_t(uchar(v[i])))) >= 0 && d < base; ++i) {
                    number = char16_t(number * base + d);
                    any = true;
                }
                if (any)
                    out += QChar(number);
            }
            // Any other character after a backslash goes with it, as the toolkit reads it.
            chopLimit = out.size();
        } else if (ch == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
                chopLimit = out.size();
            }
        } else {
            qsizetype j = i + 1;
            while (j < v.size() && v[j] != '\\' && v[j] != '"')
                ++j;
            out += QString::fromUtf8(v.sliced(i, j - i));
            i = j;
        }
    }
    if (!quoted) {
        while (out.size() > chopLimit && (out.back() == u' ' || out.back() == u'\t'))
            out.chop(1);
    }
    return out;
}

} // namespace

IniText::IniText(QByteArray bytes) : bytes_(std::move(bytes)) {}

template <class Visit> void IniText::scan(const Visit& visit) const {
    const QByteArray& b = bytes_;
    qsizetype pos = textBegin();
    while (pos < b.size()) {
        Line line;
        line.begin = pos;
        line.end = pos;
        while (line.end < b.size() && b[line.end] != '\n' && b[line.end] != '\r')
            ++line.end;
        line.next = line.end;
        if (line.next < b.size())
            line.next += b[line.next] == '\r' && line.next + 1 < b.size() && b[line.next + 1] == '\n' ? 2 : 1;
        pos = line.next;

        qsizetype p = line.begin;
        while (p < line.end && isBlank(b[p]))
            ++p;
        // Blank lines, comments and lines that are no setting are only kept in the text.
        if (p == line.end || b[p] == ';')
            continue;
        // The toolkit's reading of a line: '=' and ';' inside quotes are text, a backslash takes
        // the next character with it, and a ';' outside quotes starts a comment.
        qsizetype equals = -1, stop = line.end;
        bool inQuotes = false;
        for (qsizetype q = p; q < line.end; ++q) {
            if (b[q] == '\\')
                ++q;
            else if (b[q] == '"')
                inQuotes = !inQuotes;
            else if (!inQuotes && b[q] == '=' && equals < 0)
                equals = q;
            else if (!inQuotes && b[q] == ';') {
                stop = q;
                break;
            }
        }
        if (b[p] == '[') {
            // Looked for on this line only: a line of '[' alone must not send each look to the end.
            const qsizetype inside = QByteArrayView(b).sliced(p + 1, stop - p - 1).indexOf(']');
            const qsizetype close = inside < 0 ? stop : p + 1 + inside;
            line.nameBegin = p + 1;
            line.nameEnd = close;
            while (line.nameBegin < line.nameEnd && isSpace(b[line.nameBegin]))
                ++line.nameBegin;
            while (line.nameEnd > line.nameBegin && isSpace(b[line.nameEnd - 1]))
                --line.nameEnd;
            const QByteArrayView name(b.constData() + line.nameBegin, line.nameEnd - line.nameBegin);
            QString section;
            if (name.compare("general", Qt::CaseInsensitive) != 0)
                section = name.compare("%general", Qt::CaseInsensitive) == 0 ? QStringLiteral("General")
                                                                             : unescapedName(name);
            visit(line, &section);
            continue;
        }
        if (inQuotes) {
            // A quote without its partner on this line: the line is taken as written.
            line.asWritten = true;
            const qsizetype at = QByteArrayView(b).sliced(p, line.end - p).indexOf('=');
            equals = at < 0 ? -1 : p + at;
            stop = line.end;
        }
        if (equals < 0)
            continue;
        line.nameBegin = p;
        line.nameEnd = equals;
        while (line.nameEnd > p && isSpace(b[line.nameEnd - 1]))
            --line.nameEnd;
        line.valueBegin = equals + 1;
        line.valueEnd = stop;
        visit(line, nullptr);
    }
}

void IniText::parse() {
    lines_.clear();
    sections_.assign(1, Section{});
    scan([&](const Line& line, const QString* section) {
        if (section)
            sections_.push_back({*section, qsizetype(lines_.size()), qsizetype(lines_.size()) + 1, 0});
        lines_.push_back(line);
    });
    for (std::size_t s = 0; s < sections_.size(); ++s)
        sections_[s].last = s + 1 < sections_.size() ? sections_[s + 1].header : qsizetype(lines_.size());
}

QString IniText::keyOf(const Line& line) const {
    return unescapedName(QByteArrayView(bytes_.constData() + line.nameBegin, line.nameEnd - line.nameBegin));
}

std::optional<QString> IniText::valueOf(const Line& line) const {
    QByteArrayView v(bytes_.constData() + line.valueBegin, line.valueEnd - line.valueBegin);
    if (line.asWritten) {
        while (!v.isEmpty() && isBlank(v.front()))
            v = v.sliced(1);
        while (!v.isEmpty() && isBlank(v.back()))
            v.chop(1);
        return QString::fromUtf8(v);
    }
    QString value = unescapedValue(v);
    if (!value.startsWith(u'@'))
        return value;
    // The toolkit's forms of a value that is no plain string: nothing, bytes, a string with a NUL.
    if (value == QLatin1String("@Invalid()"))
        return std::nullopt;
    for (const QLatin1String form : {QLatin1String("@ByteArray("), QLatin1String("@String(")}) {
        if (value.startsWith(form) && value.endsWith(u')'))
            return value.mid(form.size()).chopped(1);
    }
    return value.startsWith(QLatin1String("@@")) ? value.mid(1) : value;
}

std::optional<qsizetype> IniText::lineOf(const QString& section, const QString& key) const {
    std::optional<qsizetype> found;
    for (const Section& s : sections_) {
        if (s.name != section)
            continue;
        for (qsizetype i = s.first; i < s.last; ++i) {
            if (keyOf(lines_[std::size_t(i)]) == key)
                found = i;
        }
    }
    return found;
}

std::optional<QString> IniText::value(const QString& section, const QString& key) const {
    // One pass that keeps nothing but the last line of the key: a look costs no memory.
    bool inSection = section.isEmpty(); // the lines before any header are of the General section
    std::optional<Line> found;
    scan([&](const Line& line, const QString* name) {
        if (name)
            inSection = *name == section;
        else if (inSection && keyOf(line) == key)
            found = line;
    });
    return found ? valueOf(*found) : std::nullopt;
}

qsizetype IniText::textBegin() const {
    return bytes_.startsWith("\xEF\xBB\xBF") ? 3 : 0;
}

void IniText::dropHiddenKeys() {
    std::set<std::pair<QString, QString>> later;
    std::vector<qsizetype> hidden; // from the last line up
    for (auto s = sections_.rbegin(); s != sections_.rend(); ++s) {
        for (qsizetype i = s->last - 1; i >= s->first; --i) {
            if (!later.emplace(s->name, keyOf(lines_[std::size_t(i)])).second)
                hidden.push_back(i);
        }
    }
    if (hidden.empty())
        return;
    std::sort(hidden.begin(), hidden.end());
    QByteArray kept;
    qsizetype from = 0;
    for (const qsizetype i : hidden) {
        kept += QByteArrayView(bytes_).sliced(from, lines_[std::size_t(i)].begin - from);
        from = lines_[std::size_t(i)].next;
    }
    kept += QByteArrayView(bytes_).sliced(from);
    bytes_ = kept;
    parse();
}

bool IniText::setValue(const QString& section, const QString& key, const QString& value) {
    if (this->value(section, key) == value)
        return false;
    // Written as the toolkit's writer wrote it here: UTF-8 without a byte-order mark, LF line
    // ends. A CR is a line break wherever it stands, so no value changes with it.
    bytes_.remove(0, textBegin());
    bytes_.replace("\r\n", "\n").replace('\r', '\n');
    parse();
    dropHiddenKeys();
    const QByteArray written = escapedValue(value);
    if (const auto at = lineOf(section, key)) {
        const Line& line = lines_[std::size_t(*at)];
        // Only the value changes: the name as written, the spacing and a comment after it stay.
        qsizetype begin = line.valueBegin;
        while (begin < line.valueEnd && isBlank(bytes_[begin]))
            ++begin;
        qsizetype end = line.valueEnd;
        while (end > begin && isBlank(bytes_[end - 1]))
            --end;
        bytes_.replace(begin, end - begin, written);
        return true;
    }
    const QByteArray keyLine = escapedName(key) + '=' + written + '\n';
    const auto home = std::find_if(sections_.begin(), sections_.end(), [&](const Section& s) {
        return s.name == section && (s.header >= 0 || s.first < s.last);
    });
    if (home != sections_.end()) {
        // Before the first key that sorts after it, else after the section's last key.
        qsizetype after = home->header;
        for (qsizetype i = home->first; i < home->last; ++i) {
            const Line& line = lines_[std::size_t(i)];
            if (keyOf(line) > key) {
                bytes_.insert(line.begin, keyLine);
                return true;
            }
            after = i;
        }
        if (after < 0) {
            bytes_.prepend(keyLine);
            return true;
        }
        const Line& anchor = lines_[std::size_t(after)];
        bytes_.insert(anchor.next, anchor.next == anchor.end ? '\n' + keyLine : keyLine);
        return true;
    }
    const QByteArray block = sectionHeader(section) + '\n' + keyLine;
    for (const Section& s : sections_) {
        if (s.header >= 0 && s.name > section) {
            bytes_.insert(lines_[std::size_t(s.header)].begin, block + '\n');
            return true;
        }
    }
    if (!bytes_.isEmpty() && !bytes_.endsWith('\n'))
        bytes_ += '\n';
    if (std::any_of(bytes_.cbegin(), bytes_.cend(), [](char c) { return !isSpace(c); }))
        bytes_ += '\n'; // sections stand apart by an empty line, as the toolkit writes them
    bytes_ += block;
    return true;
}

} // namespace platform
