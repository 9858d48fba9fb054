// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProfileApi.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// The buffer starts filled with 'X' and has one spare byte. Only the count the call returns is
// kept, so the value does not depend on a terminating NUL.
std::string getString(const char* section, const char* key, const char* def, const std::string& file,
                      std::uint32_t size = 4096, std::uint32_t* count = nullptr) {
    std::vector<char> buffer(size + 1, 'X');
    const auto n = GetPrivateProfileStringA(section, key, def, buffer.data(), size, file.c_str());
    if (count)
        *count = n;
    return std::string(buffer.data(), n);
}

// The sample has a second [Time] section that repeats Top, a value with one unmatched quote, both
// LF and CR LF lines, and a line without '='.
const char* const Sample = "; leading comment\n"
                           "[Time]\n"
                           "Top = 12 \n"
                           "  Left=\"  40 \"\n"
                           "Quoted='x'\n"
                           "Half=\"x\n"
                           "empty=\n"
                           "\n"
                           "[misc]\r\n"
                           "Words=Mail|Music\r\n"
                           "; inner comment\r\n"
                           "flag\r\n"
                           "[Time]\n"
                           "Top=99\n";

// In the last case the default is trimmed too, so "  fallback  " comes back as "fallback".
TEST(ProfileRead, ValuesByNameWithoutRegardToCaseTrimmedAndUnquoted) {
    TempFolder dir;
    dir.write("a.ini", Sample);
    const auto file = dir.file("a.ini");
    struct Case {
        const char* section;
        const char* key;
        const char* def;
        std::string expected;
    } cases[] = {
        {"Time", "Top", nullptr, "12"},        // first of two same-named sections wins
        {"TIME", "top", nullptr, "12"},        // names ignore case
        {"Time", "Left", nullptr, "  40 "},    // one pair of matching quotes removed, inside kept
        {"Time", "Quoted", nullptr, "x"},      // single quotes too
        {"Time", "Half", nullptr, "\"x"},      // unmatched quote stays
        {"Time", "empty", "dflt", ""},         // present but empty: not the default
        {"Misc", "Words", nullptr, "Mail|Music"}, // CRLF lines
        {"Misc", "flag", "d", "d"},            // a line without "=" has no value
        {"Misc", "; inner comment", "d", "d"}, // comments are not keys
        {"Nope", "Top", nullptr, ""},          // missing section, null default
        {"Time", "Nope", "  fallback  ", "fallback"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getString(c.section, c.key, c.def, file), c.expected) << c.section << "/" << c.key;
}

// A missing file or an empty file name gives the default. A null default gives an empty string.
TEST(ProfileRead, MissingFileGivesTheDefault) {
    TempFolder dir;
    EXPECT_EQ(getString("A", "b", nullptr, dir.file("none.ini")), "");
    EXPECT_EQ(getString("A", "b", "z", dir.file("none.ini")), "z");
    EXPECT_EQ(getString("A", "b", "z", ""), "z");
}

// 5000 characters do not fit a 4096-byte buffer, so 4095 are kept, and the count leaves out the
// terminating NUL.
TEST(ProfileRead, LongValueIsCutToBufferLessOne) {
    TempFolder dir;
    dir.write("a.ini", "[S]\nk=" + std::string(5000, 'v') + "\n");
    std::uint32_t n = 0;
    const auto value = getString("S", "k", nullptr, dir.file("a.ini"), 4096, &n);
    EXPECT_EQ(n, 4095u);
    EXPECT_EQ(value, std::string(4095, 'v'));
}

// A null key lists the section's keys and a null section lists the sections, each entry ending in
// a NUL, so "a\0b\0" has length 4. The comment line ;c is skipped, and an empty section [T] gives
// "".
TEST(ProfileRead, KeyAndSectionListsEndWithNulAndAreCutAtSizeLessTwo) {
    TempFolder dir;
    dir.write("a.ini", "[S]\na=1\n;c\nb = 2\n[T]\n");
    const auto file = dir.file("a.ini");
    std::uint32_t n = 0;
    EXPECT_EQ(getString("S", nullptr, nullptr, file, 4096, &n), std::string("a\0b\0", 4));
    EXPECT_EQ(getString(nullptr, nullptr, nullptr, file), std::string("S\0T\0", 4));
    EXPECT_EQ(getString("T", nullptr, nullptr, file), "");

    std::vector<char> buffer(4096);
    // The section read matches the name "s" to [S] regardless of case. It lists key=value lines
    // with the spaces around '=' removed, so "b = 2" becomes "b=2".
    n = GetPrivateProfileSectionA("s", buffer.data(), 4096, file.c_str());
    EXPECT_EQ(std::string(buffer.data(), n), std::string("a=1\0b=2\0", 8));

    std::string many = "[S]\n";
    for (int i = 0; i < 1000; ++i)
        many += "key" + std::to_string(i) + "=value\n";
    dir.write("b.ini", many);
    n = GetPrivateProfileSectionA("S", buffer.data(), 4096, dir.file("b.ini").c_str());
    // 1000 keys overflow the buffer, so the list is cut to 4094, which is the size less two. The
    // last two bytes are both NUL and end the list.
    EXPECT_EQ(n, 4094u);
    EXPECT_EQ(buffer[4094], '\0');
    EXPECT_EQ(buffer[4095], '\0');
    getString("S", nullptr, nullptr, dir.file("b.ini"), 4096, &n);
    EXPECT_EQ(n, 4094u);
}

TEST(ProfileWrite, CreatesFileAndSection) {
    TempFolder dir;
    const auto file = dir.file("new.ini");
    ASSERT_TRUE(WritePrivateProfileStringA("Form", "Left", "300", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Form", "Top", "200", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Dock", "Free", "True", file.c_str()));
    // Sections are appended in the order they are first written, with no blank line between them.
    EXPECT_EQ(dir.read("new.ini"), "[Form]\nLeft=300\nTop=200\n[Dock]\nFree=True\n");
}

TEST(ProfileWrite, ReplacesInPlaceAndKeepsEverythingElseByteForByte) {
    TempFolder dir;
    dir.write("a.ini", Sample);
    const auto file = dir.file("a.ini");
    ASSERT_TRUE(WritePrivateProfileStringA("MISC", "words", "Chat", file.c_str()));
    std::string expected = Sample;
    // 16 is the length of "Words=Mail|Music". Only that stretch changes, and the name keeps the
    // file's spelling even though it was written as MISC/words.
    expected.replace(expected.find("Words=Mail|Music"), 16, "Words=Chat");
    EXPECT_EQ(dir.read("a.ini"), expected);

    // A new key goes after the section's last line, before the blank line and the next section.
    ASSERT_TRUE(WritePrivateProfileStringA("Time", "New", "1", file.c_str()));
    // 7 is the length of "empty=\n". The new key goes into the first [Time] section, before its
    // blank line, and not into the second [Time] at the end.
    expected.replace(expected.find("empty=\n") + 7, 0, "New=1\n");
    EXPECT_EQ(dir.read("a.ini"), expected);
    EXPECT_EQ(getString("time", "new", nullptr, file), "1");
}

TEST(ProfileWrite, NullValueDeletesKeyAndNullKeyDeletesSection) {
    TempFolder dir;
    dir.write("a.ini", "[A]\nx=1\ny=2\n[B]\nz=3\n");
    const auto file = dir.file("a.ini");
    // A null value removes the key's line.
    ASSERT_TRUE(WritePrivateProfileStringA("A", "x", nullptr, file.c_str()));
    EXPECT_EQ(dir.read("a.ini"), "[A]\ny=2\n[B]\nz=3\n");
    // A null key removes the whole section, header included, and the section name "a" matches [A]
    // regardless of case.
    ASSERT_TRUE(WritePrivateProfileStringA("a", nullptr, nullptr, file.c_str()));
    EXPECT_EQ(dir.read("a.ini"), "[B]\nz=3\n");
}

TEST(ProfileWrite, FileWithoutFinalLineBreakAndUtf8Bytes) {
    TempFolder dir;
    dir.write("a.ini", "[A]\r\nx=1");
    const auto file = dir.file("a.ini");
    ASSERT_TRUE(WritePrivateProfileStringA("A", "y", "h\xC3\xA9llo", file.c_str()));
    // The new line follows the file's CR LF ends, and the last line gains the line break it
    // lacked. The UTF-8 bytes pass through unchanged.
    EXPECT_EQ(dir.read("a.ini"), "[A]\r\nx=1\r\ny=h\xC3\xA9llo\r\n");
    ASSERT_TRUE(WritePrivateProfileStringA("A", "y", "", file.c_str()));
    // An empty value is stored as present, so the default "d" is not returned.
    EXPECT_EQ(getString("A", "y", "d", file), "");
}

TEST(ProfileWrite, UnwritableTargetFailsAndLeavesNothing) {
    TempFolder dir;
    const auto file = dir.file("missing-folder/a.ini");
    EXPECT_FALSE(WritePrivateProfileStringA("A", "x", "1", file.c_str()));
    // The failed write must not create the missing folder.
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing-folder")));
}

// Runs `body` in a child process as an ordinary user, so that folder and file permissions hold
// even when the tests run as root (root passes them all): root's child takes the rights of
// `nobody`, whose files `ownForChild` makes. The child's `body` result is its exit status.
constexpr uid_t Nobody = 65534;
// Root passes every permission check, so tests that rely on permissions change user when running
// as root.
bool runAsRoot() {
    return ::geteuid() == 0;
}
// Only root can give a file to another owner. As any other user, the file already belongs to the
// user the child runs as.
void ownForChild(const std::string& path) {
    if (runAsRoot()) {
        ASSERT_EQ(::chown(path.c_str(), Nobody, Nobody), 0) << path;
    }
}
// The child's exit codes mean: 3 if it could not drop to nobody, 4 if it could not set the limit,
// 0 if the body returned true and 1 if it returned false. A signal comes back as 128 plus its
// number, so a crash cannot pass for either result.
int inChild(const std::function<bool()>& body, rlim_t fileSizeLimit = RLIM_INFINITY) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (runAsRoot() && (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0))
            ::_exit(3);
        // A file-size limit stands for a full disk: writes past it fail with EFBIG.
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{fileSizeLimit, fileSizeLimit};
        if (fileSizeLimit != RLIM_INFINITY && ::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(4);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The names are sorted so that they can be compared with a fixed list.
std::vector<std::string> namesIn(const TempFolder& dir, const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file(folder)))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Keeps the permission bits together with the setuid, setgid and sticky bits. If stat fails, the
// zeroed struct gives 0.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// A target starting with '@' is placed under the temporary folder to make an absolute link. Other
// targets stay relative to the link.
TEST(ProfileWrite, ALinkStaysALinkAndItsTargetGetsTheText) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links; // link name -> what it points to
    } cases[] = {
        {"absolute link", {{"link.ini", "@/real/a.ini"}}},
        {"relative link", {{"link.ini", "real/a.ini"}}},
        {"link to a link", {{"link.ini", "middle.ini"}, {"middle.ini", "real/a.ini"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        std::filesystem::create_directory(dir.file("real"));
        dir.write("real/a.ini", "; kept\n[S]\nk=old\n");
        for (const auto& [link, to] : c.links)
            std::filesystem::create_symlink(to.front() == '@' ? dir.path().string() + to.substr(1) : to,
                                            dir.file(link));
        const auto link = dir.file("link.ini");
        ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "new", link.c_str()));
        EXPECT_EQ(dir.read("real/a.ini"), "; kept\n[S]\nk=new\n");
        for (const auto& [name, to] : c.links)
            EXPECT_TRUE(std::filesystem::is_symlink(dir.file(name))) << name;
        // Whatever the write made on its way must be gone from the target's folder.
        EXPECT_EQ(namesIn(dir, "real"), std::vector<std::string>{"a.ini"}) << "no temporary file left";
    }
}

TEST(ProfileWrite, TheFileKeepsItsModeAndOwner) {
    for (mode_t mode : {0600, 0640, 0664, 0604}) {
        SCOPED_TRACE(mode);
        TempFolder dir;
        dir.write("a.ini", "[S]\nk=old\n");
        const auto file = dir.file("a.ini");
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "new", file.c_str()));
        EXPECT_EQ(modeOf(file), mode);
        EXPECT_EQ(dir.read("a.ini"), "[S]\nk=new\n");
    }
    if (!runAsRoot())
        GTEST_SKIP() << "giving a file to another owner takes root";
    TempFolder dir;
    dir.write("a.ini", "[S]\nk=old\n");
    const auto file = dir.file("a.ini");
    // The file goes to nobody while the writer stays root, so the write must keep the original
    // owner.
    ASSERT_EQ(::chown(file.c_str(), Nobody, Nobody), 0);
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "new", file.c_str()));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, Nobody);
    EXPECT_EQ(st.st_gid, Nobody);
}

TEST(ProfileWrite, AWritableFileInAFolderThatTakesNoNewFileIsWrittenInPlace) {
    TempFolder dir;
    std::filesystem::create_directory(dir.file("locked"));
    dir.write("locked/a.ini", "[S]\nk=a rather long old value\nother=1\n");
    const auto file = dir.file("locked/a.ini");
    ownForChild(file);
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    // The folder, set to 0555, takes no new file, so the write cannot replace the file with a new
    // one.
    ASSERT_EQ(::chmod(dir.file("locked").c_str(), 0555), 0);
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);

    // The first write shrinks the file and the second grows it, both without a new file in the
    // folder.
    EXPECT_EQ(inChild([&] { return WritePrivateProfileStringA("S", "k", "short", file.c_str()); }), 0);
    EXPECT_EQ(dir.read("locked/a.ini"), "[S]\nk=short\nother=1\n");
    EXPECT_EQ(inChild([&] { return WritePrivateProfileStringA("T", "n", "a longer text", file.c_str()); }),
              0);
    EXPECT_EQ(dir.read("locked/a.ini"), "[S]\nk=short\nother=1\n[T]\nn=a longer text\n");
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    // The same inode shows that the file was written where it stood and not replaced.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, written in place";
    EXPECT_EQ(after.st_mode, before.st_mode);
    ::chmod(dir.file("locked").c_str(), 0755);
}

// In each case the child's write must report failure with exit code 1 and leave the old text byte
// for byte. The 64-byte limit is far below the 200-byte value.
TEST(ProfileWrite, AWriteThatCannotHappenFailsAndKeepsTheOldText) {
    const std::string old = "[S]\nk=old\n";
    const std::string big(200, 'v');
    struct Case {
        const char* name;
        bool lockFolder;  // the folder takes no new file
        mode_t fileMode;  // of the existing file
        rlim_t sizeLimit; // a full disk
    } cases[] = {
        {"read-only file in a read-only folder", true, 0400, RLIM_INFINITY},
        {"disk full", false, 0600, 64},
        {"disk full, written in place", true, 0600, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        std::filesystem::create_directory(dir.file("f"));
        dir.write("f/a.ini", old);
        const auto file = dir.file("f/a.ini");
        ownForChild(file);
        // The folder belongs to the child as well, so in the unlocked case the child could create
        // a new file there.
        ownForChild(dir.file("f"));
        ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
        if (c.lockFolder) {
            ASSERT_EQ(::chmod(dir.file("f").c_str(), 0555), 0);
        }
        EXPECT_EQ(inChild([&] { return WritePrivateProfileStringA("S", "k", big.c_str(), file.c_str()); },
                          c.sizeLimit),
                  1);
        EXPECT_EQ(dir.read("f/a.ini"), old);
        // A failed write must leave no temporary file behind.
        EXPECT_EQ(namesIn(dir, "f"), std::vector<std::string>{"a.ini"}) << "no temporary file left";
        ::chmod(dir.file("f").c_str(), 0755);
    }
}

} // namespace
