// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComText.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tansy::com;

TEST(ComText, Utf8ToUtf16ReplacesWhatIsIllFormed) {
    const struct {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"Grüße", u"Grüße"},
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"}, // outside the basic plane: a surrogate pair
        {"a\xFF"
         "b",
         u"a\uFFFD"
         "b"}, // a byte that starts nothing
        {"\xE2\x82"
         "A",
         u"\uFFFD"
         "A"},                           // cut short; the next byte counts again
        {"\xE2\x82", u"\uFFFD"},         // cut short at the end
        {"\xC0\xAF", u"\uFFFD\uFFFD"},   // overlong
        {"\xE0\x80\xAF", u"\uFFFD"},     // overlong, three bytes
        {"\xED\xA0\x80", u"\uFFFD"},     // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD"}, // beyond U+10FFFF
    };
    for (const auto& k : cases)
        EXPECT_EQ(utf8ToUtf16(k.utf8), k.utf16) << k.utf8;
}

TEST(ComText, Utf16ToUtf8JoinsPairsAndReplacesLoneSurrogates) {
    const struct {
        std::u16string utf16;
        std::string utf8;
    } cases[] = {
        {u"Grüße", "Grüße"},
        {u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
        {u"\xD800"
         "A",
         "\xEF\xBF\xBD"
         "A"},
        {u"A\xDC00", "A\xEF\xBF\xBD"},
        {u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(utf16ToUtf8(k.utf16), k.utf8) << k.utf8;
}

TEST(ComText, GuidsReadAndWrite) {
    const auto guid = parseGuid("{4e7144f6-ee46-45ba-b8f2-5b2d0a280d7f}");
    ASSERT_TRUE(guid);
    EXPECT_EQ(guid->Data1, 0x4E7144F6u);
    EXPECT_EQ(guid->Data2, 0xEE46);
    EXPECT_EQ(guid->Data4[0], 0xB8);
    EXPECT_EQ(guid->Data4[7], 0x7F);
    EXPECT_EQ(guidText(*guid), "{4E7144F6-EE46-45BA-B8F2-5B2D0A280D7F}");
    for (const char* bad : {"4E7144F6-EE46-45BA-B8F2-5B2D0A280D7F", "{4E7144F6-EE46-45BA-B8F2-5B2D0A280D7G}",
                            "{4E7144F6EE46-45BA-B8F2-5B2D0A280D7F0}", "Tansylib.Class1", ""})
        EXPECT_FALSE(parseGuid(bad)) << bad;
}

TEST(ComText, RegistryFileFollowsTheConfigFolder) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "",
                      savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", "/home/someone", 1);
    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(registryFile(), "/cfg/com/registry.ini");
    ::setenv("XDG_CONFIG_HOME", "relative", 1); // not absolute: ignored
    EXPECT_EQ(registryFile(), "/home/someone/.config/com/registry.ini");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(registryFile(), "/home/someone/.config/com/registry.ini");
    ::setenv("HOME", savedHome.c_str(), 1);
    if (oldXdg)
        ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
}
