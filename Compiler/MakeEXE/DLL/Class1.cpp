// SPDX-License-Identifier: GPL-3.0-or-later
#include "Class1.h"

#include "platform/RegularFile.h"
#include "platform/VbError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tansy {

namespace {

using platform::VbError;

constexpr const char* Source = "Tansylib";

// An open file descriptor that closes itself.
struct FileHandle {
    int fd = -1;
    explicit FileHandle(int f) : fd(f) {}
    ~FileHandle() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Only a regular file is opened: a FIFO or device in its place is refused, never waited on.
FileHandle openOrRaise(const std::string& path, int flags) {
    platform::RegularFile file(path, flags);
    if (!file.isOpen()) {
        if (!file.notRegular().empty())
            throw VbError::forFile(path, 0, file.notRegular(), Source);
        throw VbError::fromErrno(file.error(), Source);
    }
    return FileHandle(file.release());
}

void readFully(int fd, std::uint8_t* out, std::size_t count, off_t offset) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd, out + done, count - done, offset + off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw VbError::fromErrno(errno, Source);
        if (n == 0)
            throw VbError::standard(62, Source); // Input past end of file
        done += std::size_t(n);
    }
}

// The whole file, mapped when it can be (so the search costs no copy), else read.
class FileBytes {
public:
    explicit FileBytes(const std::string& path) : file_(openOrRaise(path, O_RDONLY)) {
        struct stat st {};
        if (::fstat(file_.fd, &st) != 0)
            throw VbError::fromErrno(errno, Source);
        if (S_ISDIR(st.st_mode))
            throw VbError::standard(platform::vberr::PathFileAccess, Source);
        size_ = std::size_t(st.st_size);
        if (size_ == 0)
            return;
        if (S_ISREG(st.st_mode)) {
            void* p = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, file_.fd, 0);
            if (p != MAP_FAILED) {
                mapped_ = static_cast<const std::uint8_t*>(p);
                return;
            }
        }
        copy_.resize(size_);
        readFully(file_.fd, copy_.data(), size_, 0);
    }
    ~FileBytes() {
        if (mapped_)
            ::munmap(const_cast<std::uint8_t*>(mapped_), size_);
    }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    const std::uint8_t* data() const { return mapped_ ? mapped_ : copy_.data(); }
    std::size_t size() const { return size_; }

private:
    FileHandle file_;
    std::size_t size_ = 0;
    const std::uint8_t* mapped_ = nullptr;
    Bytes copy_;
};

} // namespace

void Class1::WriteInfo(const std::string& EXEPath, const GeneralValue& WriteData) const {
    refuseBadName(EXEPath);
    const Bytes record = serialise(WriteData);
    // O_APPEND writes directly after the last byte; no O_CREAT, so a missing file stays missing.
    FileHandle f = openOrRaise(EXEPath, O_WRONLY | O_APPEND);
    std::size_t done = 0;
    while (done < record.size()) {
        const ssize_t n = ::write(f.fd, record.data() + done, record.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw VbError::fromErrno(n < 0 ? errno : ENOSPC, Source);
        done += std::size_t(n);
    }
}

Bytes Class1::ReadBytes(const std::string& path, std::int64_t pos, std::int64_t count) const {
    if (pos < 1 || count < 0)
        throw VbError::standard(platform::vberr::SubscriptOutOfRange, Source);
    FileHandle f = openOrRaise(path, O_RDONLY);
    Bytes out(static_cast<std::size_t>(count));
    readFully(f.fd, out.data(), out.size(), off_t(pos - 1));
    return out;
}

bool Class1::IsMarker(const std::uint8_t* bytes, std::size_t count) const {
    return count == startInfo_.size() && std::memcmp(bytes, startInfo_.data(), count) == 0;
}

std::int64_t Class1::FindMarker(const std::uint8_t* data, std::int64_t length) const {
    const auto m = std::int64_t(startInfo_.size());
    if (m == 0)
        throw VbError::standard(platform::vberr::SubscriptOutOfRange, Source);
    // Windows start at 1-based n = L - m - 1 and go down to 1; the first hit is the answer.
    const unsigned char last = static_cast<unsigned char>(startInfo_.back());
    std::int64_t n = length - m - 1;
    while (n >= 1) {
        // Jump to the nearest earlier place where the marker's last byte stands.
        const auto* hit = static_cast<const std::uint8_t*>(::memrchr(data + (m - 1), last, std::size_t(n)));
        if (!hit)
            return 0;
        n = (hit - data) - (m - 1) + 1;
        if (IsMarker(data + (n - 1), std::size_t(m)))
            return n + m;
        --n;
    }
    return 0;
}

Bytes Class1::ReadInfo(const std::string& EXEPath) const {
    refuseBadName(EXEPath);
    // The file's length comes first: a missing file is "File not found" whatever the marker is;
    // the search then refuses an empty marker.
    std::int64_t a = 0, length = 0;
    {
        const FileBytes file(EXEPath);
        length = std::int64_t(file.size());
        a = FindMarker(file.data(), length);
    }
    if (a <= 0)
        return {};
    return ReadBytes(EXEPath, a, length - a + 1);
}

} // namespace tansy
