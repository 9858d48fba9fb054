// SPDX-License-Identifier: GPL-3.0-or-later
// A FIFO given as the project would hold a compile for good if it were opened the ordinary way:
// the test target carries a ctest TIMEOUT, so a hang fails the case.
#include "BatchMode.h"

#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <sys/stat.h>

TEST(BatchFileKind, AFifoProjectIsRefusedAndNothingIsWritten) {
    TempFolder dir;
    ASSERT_EQ(::mkfifo(dir.file("b.MKu").c_str(), 0600), 0);
    std::ostringstream messages;
    EXPECT_EQ(builder::compileInBatch(dir.file("b.MKu"), dir.file("out.exe"), messages), 1);
    EXPECT_NE(messages.str().find(dir.file("b.MKu")), std::string::npos) << messages.str();
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.exe")));
}
