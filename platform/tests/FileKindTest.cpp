// SPDX-License-Identifier: GPL-3.0-or-later
// Every case here would block for good if a FIFO were opened the ordinary way: the test target
// carries a ctest TIMEOUT, so a hang fails the case instead of stalling the run.
#include "platform/FileStamp.h"
#include "platform/ProfileApi.h"
#include "platform/RegularFile.h"
#include "platform/VbError.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A folder holding one thing of each kind that is not a regular file.
struct OddFiles {
    // Checks how RegularFile, notRegularFile, the profile functions and fileStamp handle things
    // that are not regular files: a FIFO, a folder, a device, a socket, and a symbolic link under
    // O_NOFOLLOW. All of these are refused, while regular and missing files behave as usual.
    // OddFiles builds the FIFO, the folder and a bound socket in a temp folder. kinds() pairs each
    // of them, plus /dev/null, with the phrase notRegularFile must return. The texts and error
    // numbers of VbError::forFile are checked as well.
    TempFolder dir;
    // Stays -1 if socket() fails; the destructor closes whatever it holds.
    int socketFd = -1;
    OddFiles() {
        EXPECT_EQ(::mkfifo(fifo().c_str(), 0600), 0);
        std::filesystem::create_directory(dir.file("folder"));
        socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = socket();
        // sun_path is a fixed array, so the path is copied only if it fits with room for the
        // ending zero, which the zeroed address supplies.
        if (path.size() < sizeof address.sun_path) {
            path.copy(address.sun_path, path.size());
            // Binding creates the socket file at that path; closing the descriptor later leaves
            // the file in place.
            EXPECT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        }
    }
    ~OddFiles() { ::close(socketFd); }
    std::string fifo() const { return dir.file("fifo"); }
    std::string socket() const { return dir.file("sock"); }
    std::string folder() const { return dir.file("folder"); }
};

struct Kind {
    const char* name;
    std::string path;
    std::string expected;
};

std::vector<Kind> kinds(const OddFiles& odd) {
    return {{"FIFO", odd.fifo(), "a FIFO"},
            {"folder", odd.folder(), "a folder"},
            {"device", "/dev/null", "a device"},
            {"socket", odd.socket(), "a socket"}};
}

bool isFifo(const std::string& path) {
    struct stat st {};
    // lstat reports on the path itself rather than on what a link points to.
    return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

} // namespace

TEST(RegularFile, EveryOtherKindIsRefusedForReadingAndWritingWithoutWaiting) {
    OddFiles odd;
    for (const Kind& kind : kinds(odd)) {
        EXPECT_EQ(platform::notRegularFile(kind.path), kind.expected) << kind.name;
        // Every mode, including create-and-truncate and append, must be refused without opening
        // anything.
        for (int flags : {O_RDONLY, O_WRONLY | O_CREAT | O_TRUNC, O_RDWR, O_WRONLY | O_APPEND}) {
            platform::RegularFile file(kind.path, flags);
            EXPECT_FALSE(file.isOpen()) << kind.name << " flags " << flags;
            EXPECT_EQ(file.notRegular(), kind.expected) << kind.name << " flags " << flags;
            // For example, "'<dir>/fifo' is a FIFO, not a regular file".
            EXPECT_EQ(file.failure(), "'" + kind.path + "' is " + kind.expected + ", not a regular file");
        }
    }
    // The creating and truncating modes did not replace the FIFO with a file.
    EXPECT_TRUE(isFifo(odd.fifo())) << "the FIFO is left as it was";
}

TEST(RegularFile, RegularAndMissingFilesOpenAsAsked) {
    TempFolder dir;
    dir.write("a", "old text");
    {
        platform::RegularFile file(dir.file("a"), O_WRONLY | O_TRUNC);
        ASSERT_TRUE(file.isOpen()) << file.failure();
        // Truncation dropped "old text", so only the 3 bytes written remain.
        EXPECT_EQ(::write(file.fd(), "new", 3), 3);
        EXPECT_TRUE(file.close());
    }
    EXPECT_EQ(dir.read("a"), "new");
    EXPECT_EQ(platform::notRegularFile(dir.file("a")), "");
    // A missing path is not another kind of file, so the answer is empty.
    EXPECT_EQ(platform::notRegularFile(dir.file("none")), "");

    platform::RegularFile missing(dir.file("none"), O_RDONLY);
    EXPECT_FALSE(missing.isOpen());
    // A missing file fails as an ordinary open with ENOENT, not as a refused kind.
    EXPECT_EQ(missing.error(), ENOENT);
    EXPECT_EQ(missing.notRegular(), "");
    platform::RegularFile created(dir.file("new"), O_WRONLY | O_CREAT);
    EXPECT_TRUE(created.isOpen()) << created.failure();
}

TEST(RegularFile, NoFollowRefusesALinkAndLeavesItsTarget) {
    TempFolder dir;
    dir.write("target", "keep me");
    std::filesystem::create_symlink(dir.file("target"), dir.file("link"));
    // O_TRUNC would have emptied the target if the link had been followed.
    platform::RegularFile file(dir.file("link"), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.notRegular(), "a symbolic link");
    EXPECT_EQ(dir.read("target"), "keep me");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link")));
}

TEST(RegularFile, ErrorsForFilesNameTheFile) {
    // Error number 0 together with a kind text gives PathFileAccess and the "not a regular file"
    // wording.
    const auto refused = platform::VbError::forFile("/x/fifo", 0, "a FIFO");
    EXPECT_EQ(refused.number(), platform::vberr::PathFileAccess);
    EXPECT_EQ(refused.description(), "Path/File access error: '/x/fifo' is a FIFO, not a regular file");
    const auto full = platform::VbError::forFile("/x/a.ini", ENOSPC);
    EXPECT_EQ(full.number(), platform::vberr::DiskFull);
    EXPECT_EQ(full.description(), "Disk full: '/x/a.ini'");
}

TEST(ProfileFunctions, OtherKindsOfFileReadAsMissingAndAreNeverWritten) {
    OddFiles odd;
    for (const Kind& kind : kinds(odd)) {
        if (kind.path == "/dev/null")
            continue; // not ours to try writing
        char buffer[64] = "X";
        // The default "dflt" is copied and its length, 4, is returned, just as for a missing file.
        EXPECT_EQ(GetPrivateProfileStringA("S", "k", "dflt", buffer, sizeof buffer, kind.path.c_str()), 4u)
            << kind.name;
        EXPECT_STREQ(buffer, "dflt");
        EXPECT_EQ(GetPrivateProfileSectionA("S", buffer, sizeof buffer, kind.path.c_str()), 0u) << kind.name;
        EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", kind.path.c_str())) << kind.name;
        EXPECT_EQ(platform::notRegularFile(kind.path), kind.expected) << kind.name << " is still there";
    }
    char buffer[8];
    // /dev/null also reads as a missing file, giving the default "d" with length 1.
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "d", buffer, sizeof buffer, "/dev/null"), 1u);
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", "/dev/zero"));
}

TEST(FileStamp, TellsVersionsOfARegularFileApartAndNothingElse) {
    OddFiles odd;
    for (const std::string& path : {odd.fifo(), odd.socket(), odd.folder(), odd.dir.file("missing")})
        EXPECT_FALSE(platform::fileStamp(path)) << path;

    const std::string file = odd.dir.file("a.gif");
    odd.dir.write("a.gif", "GIF89a");
    const auto first = platform::fileStamp(file);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size, 6);
    EXPECT_EQ(platform::fileStamp(file), first) << "unchanged, the same stamp";
    // Rewritten within the same second, to the same size: the nanoseconds tell.
    const auto written = std::filesystem::last_write_time(file);
    odd.dir.write("a.gif", "GIF87a");
    // Sets the time 1000 ns after the first write, so only the part below the second differs.
    std::filesystem::last_write_time(file, written + std::chrono::nanoseconds(1000));
    EXPECT_NE(platform::fileStamp(file), first);
}
