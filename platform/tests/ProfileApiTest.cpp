#include "platform/ProfileApi.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string getString(const char* section, const char* key, const char* def, const std::string& file,
                      std::uint32_t size = 4096, std::uint32_t* count = nullptr) {
    std::vector<char> buffer(size + 1, 'X');
    const auto n = GetPrivateProfileStringA(section, key, def, buffer.data(), size, file.c_str());
    if (count)
        *count = n;
    return std::string(buffer.data(), n);
}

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

TEST(ProfileRead, MissingFileGivesTheDefault) {
    TempFolder dir;
    EXPECT_EQ(getString("A", "b", nullptr, dir.file("none.ini")), "");
    EXPECT_EQ(getString("A", "b", "z", dir.file("none.ini")), "z");
    EXPECT_EQ(getString("A", "b", "z", ""), "z");
}

TEST(ProfileRead, LongValueIsCutToBufferLessOne) {
    TempFolder dir;
    dir.write("a.ini", "[S]\nk=" + std::string(5000, 'v') + "\n");
    std::uint32_t n = 0;
    const auto value = getString("S", "k", nullptr, dir.file("a.ini"), 4096, &n);
    EXPECT_EQ(n, 4095u);
    EXPECT_EQ(value, std::string(4095, 'v'));
}

TEST(ProfileRead, KeyAndSectionListsEndWithNulAndAreCutAtSizeLessTwo) {
    TempFolder dir;
    dir.write("a.ini", "[S]\na=1\n;c\nb = 2\n[T]\n");
    const auto file = dir.file("a.ini");
    std::uint32_t n = 0;
    EXPECT_EQ(getString("S", nullptr, nullptr, file, 4096, &n), std::string("a\0b\0", 4));
    EXPECT_EQ(getString(nullptr, nullptr, nullptr, file), std::string("S\0T\0", 4));
    EXPECT_EQ(getString("T", nullptr, nullptr, file), "");

    std::vector<char> buffer(4096);
    n = GetPrivateProfileSectionA("s", buffer.data(), 4096, file.c_str());
    EXPECT_EQ(std::string(buffer.data(), n), std::string("a=1\0b=2\0", 8));

    std::string many = "[S]\n";
    for (int i = 0; i < 1000; ++i)
        many += "key" + std::to_string(i) + "=value\n";
    dir.write("b.ini", many);
    n = GetPrivateProfileSectionA("S", buffer.data(), 4096, dir.file("b.ini").c_str());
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
    EXPECT_EQ(dir.read("new.ini"), "[Form]\nLeft=300\nTop=200\n[Dock]\nFree=True\n");
}

TEST(ProfileWrite, ReplacesInPlaceAndKeepsEverythingElseByteForByte) {
    TempFolder dir;
    dir.write("a.ini", Sample);
    const auto file = dir.file("a.ini");
    ASSERT_TRUE(WritePrivateProfileStringA("MISC", "words", "Chat", file.c_str()));
    std::string expected = Sample;
    expected.replace(expected.find("Words=Mail|Music"), 16, "Words=Chat");
    EXPECT_EQ(dir.read("a.ini"), expected);

    // A new key goes after the section's last line, before the blank line and the next section.
    ASSERT_TRUE(WritePrivateProfileStringA("Time", "New", "1", file.c_str()));
    expected.replace(expected.find("empty=\n") + 7, 0, "New=1\n");
    EXPECT_EQ(dir.read("a.ini"), expected);
    EXPECT_EQ(getString("time", "new", nullptr, file), "1");
}

TEST(ProfileWrite, NullValueDeletesKeyAndNullKeyDeletesSection) {
    TempFolder dir;
    dir.write("a.ini", "[A]\nx=1\ny=2\n[B]\nz=3\n");
    const auto file = dir.file("a.ini");
    ASSERT_TRUE(WritePrivateProfileStringA("A", "x", nullptr, file.c_str()));
    EXPECT_EQ(dir.read("a.ini"), "[A]\ny=2\n[B]\nz=3\n");
    ASSERT_TRUE(WritePrivateProfileStringA("a", nullptr, nullptr, file.c_str()));
    EXPECT_EQ(dir.read("a.ini"), "[B]\nz=3\n");
}

TEST(ProfileWrite, FileWithoutFinalLineBreakAndUtf8Bytes) {
    TempFolder dir;
    dir.write("a.ini", "[A]\r\nx=1");
    const auto file = dir.file("a.ini");
    ASSERT_TRUE(WritePrivateProfileStringA("A", "y", "h\xC3\xA9llo", file.c_str()));
    EXPECT_EQ(dir.read("a.ini"), "[A]\r\nx=1\r\ny=h\xC3\xA9llo\r\n");
    ASSERT_TRUE(WritePrivateProfileStringA("A", "y", "", file.c_str()));
    EXPECT_EQ(getString("A", "y", "d", file), "");
}

TEST(ProfileWrite, UnwritableTargetFailsAndLeavesNothing) {
    TempFolder dir;
    const auto file = dir.file("missing-folder/a.ini");
    EXPECT_FALSE(WritePrivateProfileStringA("A", "x", "1", file.c_str()));
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing-folder")));
}

} // namespace
