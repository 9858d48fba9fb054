// SPDX-License-Identifier: GPL-3.0-or-later
// The Extractor's memory and time stay bounded whatever the module holds: it runs here with its
// address space limited to the bound docs/formats.md states.
#include "GifPicture.h"
#include "ModuleFixture.h"
#include "ProgramRun.h"

#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The address space the Extractor needs at most, as docs/formats.md states it: one record of the
// largest size a buddy can use, and the program itself.
constexpr rlim_t AddressSpaceBound = rlim_t(96) << 20;

// A sanitizer's build maps terabytes of shadow memory at start, which no bound on the address
// space admits: there the bound cannot be checked.
#define MK_SKIP_UNDER_SANITIZER()                                                                            \
    do {                                                                                                     \
        if (MK_SANITIZED)                                                                                    \
            GTEST_SKIP() << "a sanitizer's shadow memory does not fit any address-space bound";              \
    } while (false)

// Runs the Extractor on `module` with its address space limited to AddressSpaceBound.
fixture::ProgramRun runBounded(const std::string& module, const TempFolder& scratch) {
    const std::string errPath = scratch.file("stderr.txt");
    const pid_t pid = ::fork();
    if (pid == 0) {
        const rlimit limit{AddressSpaceBound, AddressSpaceBound};
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err < 0 || ::dup2(err, 2) < 0 || ::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(127);
        ::execl(EXTRACTOR_BINARY, EXTRACTOR_BINARY, module.c_str(), "-Extract", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, scratch.read("stderr.txt")};
}

} // namespace

TEST(ExtractorBounds, HostileModulesAreRefusedWithinTheStatedMemory) {
    MK_SKIP_UNDER_SANITIZER();
    constexpr std::uint64_t ThreeGB = std::uint64_t(3) << 30;
    const std::string start = std::string(extractor::ModuleHeader) + fixture::le16(8) + fixture::le16(7) +
                              std::string(extractor::StartMarker);
    const int rest = extractor::slotOfAsset(extractor::asset::RestFrame);
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> write;
        std::uint64_t size; // the file's size, made sparse, when not 0
        std::string message;
    } cases[] = {
        {"3 GB of zeros", [](const std::string& path) { std::ofstream(path, std::ios::binary); }, ThreeGB,
         "wrong header: this is not a buddy module (expected \"Mallowkin Buddy File\") at offset 0"},
        {"a valid header, then a record of nearly 4 GB",
         [&](const std::string& path) {
             std::ofstream(path, std::ios::binary)
                 << start << fixture::le16(8) << fixture::le16(0xFFFF) << fixture::le32(0xFFFFFFF0);
         },
         ThreeGB,
         "record 1 (Sounds) announces 4294967280 bytes, more than the " +
             std::to_string(extractor::LargestRecordBytes) +
             " a record of a buddy module can hold at offset " + std::to_string(start.size())},
        {"a rest frame of 200 frames of 4096 x 4096",
         [&](const std::string& path) {
             const std::string many =
                 fixture::solidFrames(extractor::MaxPicturePx, extractor::MaxPicturePx, 200);
             fixture::writeModule(path, [&](int i) { return i == rest ? many : fixture::sampleFile(i); });
         },
         0,
         "record 28 (Images/Standing/Blink/0), the picture Images/Normal/Blink/0.gif, has more than " +
             std::to_string(extractor::MaxPicturePixels) + " pixels in its first 5 frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder root, scratch;
        const std::string module = root.file("Hostile.exe");
        c.write(module);
        if (c.size)
            std::filesystem::resize_file(module, c.size);
        const fixture::ProgramRun run = runBounded(module, scratch);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.rfind("Extractor: " + module + ": " + c.message, 0), 0u) << run.err;
        EXPECT_EQ(fixture::listing(root.path()), std::set<std::string>{"Hostile.exe"});
    }
}

// The bound holds a buddy's largest file: a module with one unpacks within it.
TEST(ExtractorBounds, AModuleWithTheLargestFileABuddyCanUseUnpacksWithinTheBound) {
    MK_SKIP_UNDER_SANITIZER();
    TempFolder root, scratch;
    const std::string module = root.file("Large.exe");
    const std::string fly = fixture::sampleFile(extractor::slotOfAsset("Images/Rnd/Fly.gif"));
    const std::string largest = fly + std::string(extractor::LargestSlotFileBytes - fly.size(), 'Z');
    fixture::writeModule(module, [&](int i) {
        return extractor::slotTable()[std::size_t(i - 1)].asset == "Images/Rnd/Fly.gif"
                   ? largest
                   : fixture::sampleFile(i);
    });
    const fixture::ProgramRun run = runBounded(module, scratch);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(std::filesystem::file_size(root.path() / "Images/Rnd/Fly.gif"),
              extractor::LargestSlotFileBytes);

    // One byte more is no file of a buddy's.
    fixture::writeModule(module, [&](int i) {
        return extractor::slotTable()[std::size_t(i - 1)].asset == "Images/Rnd/Fly.gif"
                   ? largest + "Z"
                   : fixture::sampleFile(i);
    });
    const fixture::ProgramRun over = runBounded(module, scratch);
    EXPECT_EQ(over.status, 1);
    EXPECT_NE(over.err.find("record 70 (Images/Misc/Fly in) announces " +
                            std::to_string(extractor::LargestRecordBytes + 1) + " bytes, more than the " +
                            std::to_string(extractor::LargestRecordBytes)),
              std::string::npos)
        << over.err;
}
