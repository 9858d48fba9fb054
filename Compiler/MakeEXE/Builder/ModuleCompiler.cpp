// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModuleCompiler.h"
#include "TempModule.h"

#include "platform/FileDescriptor.h"
#include "platform/VbError.h"

#include "platform/RegularFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace builder {

namespace {

const std::string StartMarker = "[Start]";

using Fd = platform::FileDescriptor;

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

// These writers return why the write failed, in the system's words, or nothing when it was done.
using Failure = std::optional<std::string>;

Failure writeHeader(const std::string& path, const std::string& header) {
    Fd f(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (f.get() >= 0 && platform::writeAll(f.get(), header) && f.close())
        return std::nullopt;
    return platform::systemReason(errno);
}

// Appends `text` as one record. The text's buffer is handed back afterwards, so that a run
// reuses one buffer instead of faulting in fresh memory for every file.
Failure append(const clsEXE& exe, const std::string& target, std::string& text) {
    tansy::GeneralValue value(std::move(text));
    Failure failure;
    try {
        exe.WriteInfo(target, value);
    } catch (const platform::VbError& error) {
        failure = error.reason();
    }
    text = std::move(std::get<std::string>(value));
    return failure;
}

} // namespace

std::vector<SlotProblem> ModuleCompiler::check(const SlotTree& tree, const StatusSink& status) {
    status(msg::CheckingImages, StatusIcon::Checking);
    return checkSlots(tree);
}

std::optional<std::string> ModuleCompiler::refuseTarget(const std::string& target,
                                                        const std::vector<std::string>& inputs,
                                                        const SlotTree* tree) {
    struct stat link {};
    if (::lstat(target.c_str(), &link) != 0)
        return std::nullopt; // a new file
    if (!S_ISLNK(link.st_mode) && !S_ISREG(link.st_mode))
        return msg::notRegular(target);
    // The file the name leads to, and the name itself when it is a link: neither may be an input.
    struct stat reached {};
    const bool leads = ::stat(target.c_str(), &reached) == 0;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        struct stat in {};
        if (inputs[i].empty() || ::stat(inputs[i].c_str(), &in) != 0)
            continue;
        const bool same = (in.st_dev == link.st_dev && in.st_ino == link.st_ino) ||
                          (leads && in.st_dev == reached.st_dev && in.st_ino == reached.st_ino);
        if (!same)
            continue;
        const bool isSlot = tree && int(i) < tree->count();
        return msg::ownFile(target, isSlot ? placeOf(*tree, int(i) + 1) : "the project file");
    }
    return std::nullopt;
}

bool ModuleCompiler::compile(const std::vector<std::string>& tags, const std::string& target,
                             const std::vector<std::string>& inputs, const std::string& header,
                             const clsEXE& exe, const StatusSink& status,
                             const std::function<void()>& between) {
    if (const auto refusal = refuseTarget(target, inputs)) {
        status(*refusal, StatusIcon::Failed);
        return false;
    }
    // The module grows in a file of its own beside the target, on the same file system, and
    // replaces the target in one rename once complete.
    TempModule part(target);
    auto fail = [&](const std::string& message) {
        part.discard();
        status(message, StatusIcon::Failed);
        return false;
    };
    if (!part.created())
        return fail(msg::cannotWrite(target, platform::systemReason(part.error())));
    std::string marker = StartMarker;
    Failure failure = writeHeader(part.path(), header);
    if (!failure)
        failure = append(exe, part.path(), marker);
    if (failure)
        return fail(msg::cannotWrite(target, *failure));

    const int count = int(tags.size());
    std::string record;
    for (int i = 1; i <= count; ++i) {
        const std::string& path = tags[std::size_t(i - 1)];
        // Only a category passes the checks without a file; its record is the empty one.
        if (path.empty())
            record.assign(1, '|');
        else if (!readRecordText(path, record))
            return fail(msg::cannotRead(path));
        if (const Failure failure = append(exe, part.path(), record))
            return fail(msg::cannotWrite(target, *failure));
        status(msg::progress(i, count), StatusIcon::Progress);
        between();
    }
    if (!part.commit())
        return fail(msg::cannotWrite(target, platform::systemReason(part.error())));
    status(msg::Done, StatusIcon::None);
    return true;
}

} // namespace builder
