// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace platform {

// The text of a settings file in the toolkit's INI format, read and changed line by line.
//
// Files already on the users' disks were written by the toolkit's own INI writer (QSettings), so
// this reads what it wrote the same way: "[Section]" and "Key=Value" lines, names escaped as
// "%20" and "%U263A", values with backslash escapes (\", \\, \t, \x1b, ...), a value quoted when it
// holds ';', ',' or '=' or starts or ends with a space, "@@" for a leading '@', ';' starting a
// comment, a UTF-8 byte-order mark skipped, LF, CR LF or CR line ends. Names are compared with
// regard to case, and of a key stored twice the later line counts.
//
// Where it differs, it is so that no line can cost another: every construct ends with its line.
// A double quote whose partner is not on the same line is taken as written ("say "hi" stays
// that), where the toolkit let it open a quoted value running over every line after it; a
// backslash at a line's end is kept rather than joining the next line; and a comma is text,
// where the toolkit made an unquoted "a, b" a list that read as an empty value.
//
// A change rewrites only the line of its key. A new key goes into its section, a new section
// into the file, where the toolkit's writer would sort it among the others (in a file it wrote,
// the result is what it would have written). Every other line (comments, lines that are no
// setting, bytes that are no text) is kept as it stands, but for lines of a key that a later one
// hides; the file as a whole is written as the toolkit wrote it, with LF line ends and without a
// byte-order mark.
class IniText {
public:
    explicit IniText(QByteArray bytes = {});

    // The value stored for `key` in `section`; nothing when no line holds it.
    std::optional<QString> value(const QString& section, const QString& key) const;
    // Stores `value`; false when it stood there as it is, and the text is unchanged.
    bool setValue(const QString& section, const QString& key, const QString& value);

    const QByteArray& bytes() const { return bytes_; }

private:
    struct Line {
        qsizetype begin = 0;     // where the line starts
        qsizetype end = 0;       // where its line break starts
        qsizetype next = 0;      // where the next line starts
        qsizetype nameBegin = 0; // the name's bytes, trimmed: a section's between its brackets
        qsizetype nameEnd = 0;
        qsizetype valueBegin = 0; // a key's value, after its '=' up to a comment or the line end
        qsizetype valueEnd = 0;
        bool asWritten = false; // a key whose quotes do not pair up: its value is taken as written
    };
    struct Section {
        QString name;          // "" for the lines before the first header, and for [General]
        qsizetype header = -1; // the index of its header line; -1 for the lines before any
        qsizetype first = 0;   // its keys, after the header: [first, last)
        qsizetype last = 0;
    };

    // Calls visit(line, &name) for each section's header and visit(line, nullptr) for each key.
    template <class Visit> void scan(const Visit& visit) const;
    // Fills lines_ and sections_ for a change to work with; they stand until the text changes.
    void parse();
    // A key's lines that a later line of the same key hides are never read: a change drops them,
    // as the toolkit's writer did, so that a file of one key repeated does not stay that large.
    void dropHiddenKeys();
    QString keyOf(const Line& line) const;
    std::optional<QString> valueOf(const Line& line) const;
    std::optional<qsizetype> lineOf(const QString& section, const QString& key) const;
    qsizetype textBegin() const; // after a byte-order mark

    QByteArray bytes_;
    // The sections' headers and the keys, while a change is made; the other lines are text only.
    std::vector<Line> lines_;
    std::vector<Section> sections_;
};

} // namespace platform
