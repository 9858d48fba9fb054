// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FreedMemory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

long residentKb() {
    long size = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

TEST(FreedMemory, FreedBlocksInsideTheHeapLeaveTheResidentMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own freed memory";
#endif
    // 20 MB in small blocks, each written to, then all freed but the last: what is freed lies
    // below a block still in use, where freeing alone gives nothing back.
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < 20000; ++i) {
        blocks.emplace_back(new char[1000]);
        std::memset(blocks.back().get(), i & 0xff, 1000);
    }
    const std::unique_ptr<char[]> kept = std::move(blocks.back());
    blocks.clear();
    const long before = residentKb();
    platform::releaseFreedMemory();
    const long after = residentKb();
    EXPECT_LT(after, before - 10000) << "resident " << before << " KB before, " << after << " KB after";
    EXPECT_EQ(kept[999], char(19999 & 0xff));
}
