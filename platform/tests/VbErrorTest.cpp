// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/VbError.h"

#include <gtest/gtest.h>

#include <cerrno>

// An unknown number such as 12345 gets the generic application-defined text. what() returns the
// same text as description(), so a plain std::exception handler sees it too.
TEST(VbError, StandardNumbersCarryTheirDescriptions) {
    struct Case {
        int number;
        const char* description;
    } cases[] = {{53, "File not found"}, {13, "Type mismatch"}, {6, "Overflow"}, {481, "Invalid picture"},
                 {9, "Subscript out of range"}, {12345, "Application-defined or object-defined error"}};
    for (const auto& c : cases) {
        const auto e = platform::VbError::standard(c.number, "Mallowkin");
        EXPECT_EQ(e.number(), c.number);
        EXPECT_EQ(e.description(), c.description);
        EXPECT_EQ(e.source(), "Mallowkin");
        EXPECT_STREQ(e.what(), c.description);
    }
}

// Each errno value maps to the matching standard number, e.g. ENOENT to 53, whose text above is
// "File not found".
TEST(VbError, SystemFailuresMapToTheMatchingNumbers) {
    EXPECT_EQ(platform::VbError::fromErrno(ENOENT).number(), 53);
    EXPECT_EQ(platform::VbError::fromErrno(EACCES).number(), 70);
    EXPECT_EQ(platform::VbError::fromErrno(ENOSPC).number(), 61);
    EXPECT_EQ(platform::VbError::fromErrno(ENOTDIR).number(), 76);
}
