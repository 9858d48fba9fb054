// SPDX-License-Identifier: GPL-3.0-or-later
// The settings files' INI text. The toolkit's own INI reader and writer (QSettings) wrote every
// settings file on the users' disks, so it is the measure here: files it wrote read the same, and
// a change writes the bytes it would write. Where it lost lines (a lone double quote opened a
// value that ran to the end of the file), each line now stands on its own.
#include "platform/qt/IniText.h"

#include "TempFolder.h"

#include <QSettings>
#include <gtest/gtest.h>

#include <optional>

using platform::IniText;

namespace {

// Passes the length along with the data so that a text holding a NUL byte, such as the "a NUL in a
// value" case, reaches the parser whole instead of ending at the first zero byte.
QByteArray bytesOf(const std::string& s) {
    return QByteArray(s.data(), qsizetype(s.size()));
}

// Wraps a present value in double quotes and shows an absent one as <absent>. A present empty
// value then prints as two quote marks and never compares equal to an absent one, and a failure
// prints readably.
std::string shown(const std::optional<QString>& value) {
    return value ? "\"" + value->toStdString() + "\"" : "<absent>";
}

// A name for each file the toolkit writes: it keeps what it read of a file by its name.
std::string freshName() {
    // The counter is static, so each call in the whole run gives a new name: toolkit-1.ini, then
    // toolkit-2.ini, and so on.
    static int count = 0;
    return "toolkit-" + std::to_string(++count) + ".ini";
}

// Values with every character the writer treats on its own.
const QString specialValues[] = {
    QStringLiteral("say \"hi"),
    QStringLiteral("say \"hi\""),
    QStringLiteral("\""),
    QStringLiteral("a, b; c=d"),
    QStringLiteral(" leading and trailing "),
    QStringLiteral("@at the start"),
    QStringLiteral("@@"),
    QStringLiteral("@Invalid()"),
    QStringLiteral("@ByteArray(x)"),
    QStringLiteral("C:\\folder\\"),
    QStringLiteral("tab\there\r\nnew line\a\b\f\v"),
    QStringLiteral("control\x01"
                   "2 and \x1b"
                   "f"),
    QString(QStringLiteral("nul")) + QChar(0) + QStringLiteral("12"),
    QStringLiteral("caf\u00e9 \u263a \U0001F600 \u007f"),
    QStringLiteral("#not a comment"),
    QStringLiteral(";nor this"),
    QStringLiteral("[not a section]"),
    QStringLiteral(""),
    QStringLiteral("   "),
    QStringLiteral("plain"),
};

} // namespace

TEST(IniText, EachLineIsReadOnItsOwn) {
    // An ordinary tail that the cases put after a troublesome line, so that a case can check the
    // keys after that line still read as written.
    const std::string place = "[Form]\nLeft=1500\nTop=1200\n[Kept]\nKey=mine\n";
    struct Case {
        const char* name;
        std::string text;
        const char* section;
        const char* key;
        // std::nullopt means the key must be absent, which is not the same as present and empty.
        // The "@Invalid()" case and the case-sensitive "left" case both expect this.
        std::optional<QString> expected;
    } cases[] = {
        // A quote without its partner on its line costs nothing after it.
        {"a line holding only a quote", "\"\n" + place, "Form", "Left", "1500"},
        {"a line holding only a quote, the last key", "\"\n" + place, "Kept", "Key", "mine"},
        {"a quote inside a value: the value as written", "[Misc]\nWords=say \"hi\n" + place, "Misc", "Words",
         "say \"hi"},
        {"a quote inside a value: the keys after it", "[Misc]\nWords=say \"hi\n" + place, "Kept", "Key",
         "mine"},
        {"a quote before the '='", "[Misc]\n\"Words=hi\n" + place, "Form", "Top", "1200"},
        {"a quote in a section's name", "[Mi\"sc]\nA=1\n" + place, "Form", "Left", "1500"},
        {"a quote in a comment", "[Misc]\nA=1 ; \"hi\n" + place, "Misc", "A", "1"},
        {"a backslash at a line's end", "[Misc]\nPath=C:\\\n" + place, "Form", "Left", "1500"},
        {"a backslash at a line's end stays", "[Misc]\nPath=C:\\\n" + place, "Misc", "Path", "C:\\"},
        {"an unquoted comma is text", "[Misc]\nWords=hello, world\n", "Misc", "Words", "hello, world"},
        // As the toolkit wrote and read them.
        {"quotes the program wrote", "[Misc]\nWords=say \\\"hi\\\"\n", "Misc", "Words", "say \"hi\""},
        {"a quoted value", "[Misc]\nWords=\"a, b; c=d\"\n", "Misc", "Words", "a, b; c=d"},
        {"spaces kept inside quotes", "[Misc]\nWords = \"  x  \"  \n", "Misc", "Words", "  x  "},
        {"spaces trimmed outside quotes", "[Misc]\nWords =   x y  \t\n", "Misc", "Words", "x y"},
        {"a comment after the value", "[Form]\nLeft=1500 ; mine\n", "Form", "Left", "1500"},
        {"a comment line", "[Form]\n;Left=1\nLeft=2\n", "Form", "Left", "2"},
        {"escapes", "[Misc]\nA=\\t\\x41\\101\\q\\\\\n", "Misc", "A", "\tAA\\"},
        {"a doubled '@'", "[Misc]\nA=@@x\n", "Misc", "A", "@x"},
        {"a value given as nothing", "[Misc]\nA=@Invalid()\n", "Misc", "A", std::nullopt},
        {"names with escapes", "[Sp%20ace]\nK%20ey=v\n", "Sp ace", "K ey", "v"},
        {"names with regard to case", "[Form]\nleft=1\n", "Form", "Left", std::nullopt},
        {"the later of two lines", "[Form]\nLeft=1\n[Misc]\n[Form]\nLeft=2\n", "Form", "Left", "2"},
        {"a missing key", place, "Form", "Right", std::nullopt},
        {"a missing section", place, "Dock", "Left", std::nullopt},
        {"a byte-order mark", "\xEF\xBB\xBF" + place, "Form", "Left", "1500"},
        {"CR LF", "[Form]\r\nLeft=1500\r\nTop=1200\r\n", "Form", "Top", "1200"},
        {"CR alone", "[Form]\rLeft=1500\rTop=1200\r", "Form", "Left", "1500"},
        {"a NUL in a value", "[Sound]\nUse=Fal" + std::string(1, '\0') + "se\n", "Sound", "Use",
         QStringLiteral("Fal") + QChar(0) + QStringLiteral("se")},
        {"a NUL line", place + "Junk" + std::string(1, '\0') + "Junk\n", "Kept", "Key", "mine"},
        {"a '[' line without its ']'", "[Form\nLeft=1\n", "Form", "Left", "1"},
    };
    // Every case is checked even after one fails, because these are EXPECTs and not ASSERTs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown(IniText(bytesOf(c.text)).value(c.section, c.key)), shown(c.expected));
    }
}

// QSettings writes every special value twice, and IniText must then read each key as a fresh
// QSettings reads it from the same bytes.
TEST(IniText, FilesTheToolkitWroteReadTheSame) {
    TempFolder dir;
    const std::string name = freshName();
    {
        QSettings settings(QString::fromStdString(dir.file(name)), QSettings::IniFormat);
        int n = 0;
        for (const QString& value : specialValues) {
            // One copy goes under a plain section and key.
            settings.setValue(QStringLiteral("Misc/Key%1").arg(n), value);
            // The other copy goes under names with spaces and a non-ASCII letter, so the escaping
            // of names is checked too. n++ comes after both uses, so the pair shares one index.
            settings.setValue(QStringLiteral("Odd name %1/K\u00e9y %1").arg(n++), value);
        }
        settings.setValue(QStringLiteral("general/x"), QStringLiteral("1"));
        settings.sync();
        // sync flushes the file before its bytes are read, and ASSERT stops the test if the
        // toolkit could not write.
        ASSERT_EQ(settings.status(), QSettings::NoError);
    }
    // The bytes are parsed exactly as the toolkit left them on disk.
    const IniText ini(bytesOf(dir.read(name)));
    // Read anew from the file: the toolkit keeps what it wrote under the file's name.
    const std::string copy = freshName();
    dir.write(copy, dir.read(name));
    QSettings settings(QString::fromStdString(dir.file(copy)), QSettings::IniFormat);
    // Twenty special values written twice, plus general/x, make 41 keys, so more than 40 shows
    // that every write landed.
    ASSERT_GT(settings.allKeys().size(), 40);
    for (const QString& path : settings.allKeys()) {
        SCOPED_TRACE(path.toStdString());
        // The text before the first slash is taken as the section and the rest as the key, so
        // "Misc/Key3" splits into Misc and Key3.
        const qsizetype slash = path.indexOf(u'/');
        const auto value = ini.value(path.left(slash), path.mid(slash + 1));
        // An invalid QVariant means the toolkit finds no value, and it is mapped to std::nullopt
        // so that it shows as <absent> like a missing IniText value.
        const QVariant theirs = settings.value(path);
        EXPECT_EQ(shown(value), shown(theirs.isValid() ? std::optional(theirs.toString()) : std::nullopt));
    }
}

// Each step is applied to the file through QSettings and to one IniText in memory, and the bytes
// must match after every step. This pins down section order, key order, escaping and line ends.
TEST(IniText, AChangeWritesWhatTheToolkitWouldWrite) {
    // Starting from nothing, and from a file the toolkit wrote, each change is made both ways.
    struct Step {
        const char* section;
        const char* key;
        QString value;
    };
    // The steps include the same value written twice (Form/Left 300), keys that differ only in
    // case (A and a), an empty value, names with spaces and a General section. All special values
    // then follow under one key.
    std::vector<Step> steps = {
        {"Misc", "Words", "first"}, {"Form", "Left", "300"}, {"Zed", "b", "1"},
        {"Misc", "Float", "True"},  {"Misc", "Zoo", "z"},    {"Alpha", "a", "1"},
        {"Misc", "Words", "next"},  {"Form", "Left", "300"}, {"Sp ace", "K ey", "v"},
        {"General", "g", "1"},      {"Misc", "A", ""},       {"Misc", "a", "lower"},
    };
    for (const QString& value : specialValues)
        steps.push_back({"Misc", "Words", value});
    TempFolder dir;
    const std::string name = freshName();
    // The IniText starts empty and carries every change, just as the file on disk does.
    IniText ini;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.section) + "/" + step.key + " = " + step.value.toStdString());
        {
            QSettings settings(QString::fromStdString(dir.file(name)), QSettings::IniFormat);
            settings.setValue(QString::fromLatin1(step.section) + u'/' + QString::fromLatin1(step.key),
                              step.value);
        }
        ini.setValue(step.section, step.key, step.value);
        // ASSERT stops at the first difference, because every later step would build on text that
        // had already diverged.
        ASSERT_EQ(ini.bytes().toStdString(), dir.read(name));
        EXPECT_EQ(shown(ini.value(step.section, step.key)), shown(step.value)) << "read back as it was given";
    }
}

// Each case applies one setValue to a given text and expects the exact result.
TEST(IniText, AChangeKeepsEveryOtherLineAsItStands) {
    // The expected texts show several rules. A new key goes before the first key that sorts after
    // it, so C lands between B and D. A new section goes among the others by name, with a blank
    // line before it. CR LF and CR lines come back as LF, and a byte-order mark is dropped. In
    // "lines a later one hides", the first [Pad] loses all its K lines because the later K=3 hides
    // them.
    struct Case {
        const char* name;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    } cases[] = {
        {"a line holding only a quote", "\"\n[Form]\nLeft=1500\nTop=1200\n[Kept]\nKey=mine\n", "Form", "Left",
         "1600", "\"\n[Form]\nLeft=1600\nTop=1200\n[Kept]\nKey=mine\n"},
        {"a quote inside a value, replaced", "[Misc]\nWords=say \"hi\n[Kept]\nKey=mine\n", "Misc", "Words",
         "say \"hi\"", "[Misc]\nWords=say \\\"hi\\\"\n[Kept]\nKey=mine\n"},
        {"a quote inside a value, kept", "[Misc]\nWords=say \"hi\n[Kept]\nKey=mine\n", "Kept", "Key", "yours",
         "[Misc]\nWords=say \"hi\n[Kept]\nKey=yours\n"},
        {"sections and keys in the user's order", "[Zed]\nb=1\na=2\n[Alpha]\nx=1\n", "Zed", "b", "3",
         "[Zed]\nb=3\na=2\n[Alpha]\nx=1\n"},
        {"a new key before the first that sorts after it", "[Misc]\nB=1\nD=2\n", "Misc", "C", "3",
         "[Misc]\nB=1\nC=3\nD=2\n"},
        {"a new key after the section's last", "[Misc]\nB=1\n\n[Zed]\nA=1\n", "Misc", "C", "3",
         "[Misc]\nB=1\nC=3\n\n[Zed]\nA=1\n"},
        {"a new section among the others", "[Alpha]\nA=1\n\n[Zed]\nA=1\n", "Misc", "C", "3",
         "[Alpha]\nA=1\n\n[Misc]\nC=3\n\n[Zed]\nA=1\n"},
        {"a new section at the end", "[Form]\nLeft=1", "Misc", "C", "3", "[Form]\nLeft=1\n\n[Misc]\nC=3\n"},
        {"a new key after a last line without its break", "[Form]\nLeft=1", "Form", "Top", "2",
         "[Form]\nLeft=1\nTop=2\n"},
        // Line ends and the byte-order mark as the toolkit wrote them.
        {"CR LF lines", "[Form]\r\nLeft=1\r\n;note\r\n", "Form", "Top", "2",
         "[Form]\nLeft=1\nTop=2\n;note\n"},
        {"CR lines", "[Form]\rLeft=1\r", "Form", "Left", "2", "[Form]\nLeft=2\n"},
        {"comments and spacing", "; mine\n[Form]\n  Left = 1500   ; where I like it\n", "Form", "Left", "10",
         "; mine\n[Form]\n  Left = 10   ; where I like it\n"},
        {"a byte-order mark", "\xEF\xBB\xBF[Form]\nLeft=1\n", "Form", "Left", "2", "[Form]\nLeft=2\n"},
        {"lines that are no setting", "garbage\n\x01\x02\n[Form]\nLeft=1\n", "Form", "Left", "2",
         "garbage\n\x01\x02\n[Form]\nLeft=2\n"},
        // Lines that a later line of their key hides are dropped, as the toolkit dropped them.
        {"the later of two lines", "[Form]\nLeft=1\nLeft=2\n", "Form", "Left", "3", "[Form]\nLeft=3\n"},
        {"lines a later one hides, of every key", "[Pad]\nK=1\nK=1\nK=2\n[Form]\nLeft=1\n[Pad]\nK=3\nJ=1\n",
         "Form", "Top", "2", "[Pad]\n[Form]\nLeft=1\nTop=2\n[Pad]\nK=3\nJ=1\n"},
        {"an empty file", "", "Form", "Left", "1", "[Form]\nLeft=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IniText ini(bytesOf(c.before));
        // setValue reports true because every case changes the text.
        EXPECT_TRUE(ini.setValue(c.section, c.key, c.value));
        EXPECT_EQ(ini.bytes().toStdString(), c.after);
        // The new value must read back as it was given.
        EXPECT_EQ(shown(ini.value(c.section, c.key)), shown(QString::fromUtf8(c.value)));
    }
}

// setValue returns false when the stored value already equals the new one. The text keeps its
// byte-order mark, CR LF ends and lone-quote line.
TEST(IniText, AValueStoredAsItStandsChangesNothing) {
    const std::string text = "\xEF\xBB\xBF\"\r\n[Misc]\r\nWords=say \"hi\r\nA=\"x\" ; note\r\n";
    IniText ini(bytesOf(text));
    EXPECT_FALSE(ini.setValue("Misc", "Words", "say \"hi"));
    // The line A="x" ; note reads as x, so setting x is no change even though the bytes differ.
    EXPECT_FALSE(ini.setValue("Misc", "A", "x"));
    EXPECT_EQ(ini.bytes().toStdString(), text);
    // A key that is not stored yet counts as a change, even when its value is empty.
    EXPECT_TRUE(ini.setValue("Misc", "B", "")) << "a key not stored yet, even empty";
}
