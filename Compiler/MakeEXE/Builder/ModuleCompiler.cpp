#include "ModuleCompiler.h"

#include "FileExists.h"

#include "platform/VbError.h"

#include "platform/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace builder {

namespace {

const std::string StartMarker = "[Start]";

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and tells whether the close (which may flush) succeeded.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// The record text of one file: "|" and then the file's bytes, unchanged.
bool readRecordText(const std::string& path, std::string& out) {
    // Only a regular file: a FIFO would hold the compile for good.
    Fd f(platform::RegularFile(path, O_RDONLY).release());
    struct stat st {};
    if (f.get() < 0 || ::fstat(f.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    out.assign(1, '|');
    std::size_t used = 1;
    out.resize(1 + std::size_t(st.st_size));
    for (;;) {
        if (used == out.size())
            out.resize(out.size() + 65536); // the file grew since fstat
        const ssize_t n = ::read(f.get(), out.data() + used, out.size() - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        used += std::size_t(n);
    }
    out.resize(used);
    return true;
}

bool writeHeader(const std::string& target, const std::string& header) {
    Fd f(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (f.get() < 0)
        return false;
    std::size_t done = 0;
    while (done < header.size()) {
        const ssize_t n = ::write(f.get(), header.data() + done, header.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return f.close();
}

// Appends `text` as one record. The text's buffer is handed back afterwards, so that a run
// reuses one buffer instead of faulting in fresh memory for every file.
bool append(const clsEXE& exe, const std::string& target, std::string& text) {
    tansy::GeneralValue value(std::move(text));
    bool written = true;
    try {
        exe.WriteInfo(target, value);
    } catch (const platform::VbError&) {
        written = false;
    }
    text = std::move(std::get<std::string>(value));
    return written;
}

} // namespace

bool ModuleCompiler::definitionTest(const SlotTree& tree) {
    bool defined = true;
    for (int i = 1; i <= tree.count(); ++i)
        if (tree.node(i).tag.empty() && !tree.hasChildren(i))
            defined = false;
    return defined;
}

bool ModuleCompiler::existenceTest(const SlotTree& tree) {
    bool present = true;
    for (int i = 1; i <= tree.count(); ++i) {
        const std::string& tag = tree.node(i).tag;
        if (!(tag.empty() && tree.hasChildren(i)) && !FileExists(tag))
            present = false;
    }
    return present;
}

bool ModuleCompiler::check(const SlotTree& tree, const StatusSink& status) {
    status(msg::CheckingImages, StatusIcon::Checking);
    if (!definitionTest(tree)) {
        status(msg::NotDefined, StatusIcon::Failed);
        return false;
    }
    if (!existenceTest(tree)) {
        status(msg::Missing, StatusIcon::Failed);
        return false;
    }
    return true;
}

bool ModuleCompiler::compile(const std::vector<std::string>& tags, const std::string& target,
                             const std::string& header, const clsEXE& exe, const StatusSink& status,
                             const std::function<void()>& between) {
    auto fail = [&](const std::string& message) {
        ::unlink(target.c_str());
        status(message, StatusIcon::Failed);
        return false;
    };

    // Replace, never merge with, what was there: the header write truncates, and a plain file
    // in the way is removed first so that a read-only one does not stop us.
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(target.c_str()) != 0)
        return fail(msg::cannotWrite(target));
    std::string marker = StartMarker;
    if (!writeHeader(target, header) || !append(exe, target, marker))
        return fail(msg::cannotWrite(target));

    const int count = int(tags.size());
    std::string record;
    for (int i = 1; i <= count; ++i) {
        const std::string& path = tags[std::size_t(i - 1)];
        // Only a category passes the checks without a file; its record is the empty one.
        if (path.empty())
            record.assign(1, '|');
        else if (!readRecordText(path, record))
            return fail(msg::cannotRead(path));
        if (!append(exe, target, record))
            return fail(msg::cannotWrite(target));
        status(msg::progress(i, count), StatusIcon::Progress);
        between();
    }
    status(msg::Done, StatusIcon::None);
    return true;
}

} // namespace builder
