// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModuleImport.h"

#include "ModuleReader.h"
#include "SlotTable.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace builder {

namespace {

// A module is the size of its pictures and sounds; one far beyond any buddy is refused before it
// is read into memory.
constexpr std::uintmax_t MaxModuleBytes = 256u * 1024 * 1024;

std::string readWhole(const std::string& path) {
    std::error_code ec;
    // A path that cannot be checked counts as no regular file, since `ec` swallows the error and
    // is_regular_file then returns false.
    if (!std::filesystem::is_regular_file(path, ec))
        throw std::runtime_error("\"" + path + "\" is no buddy module: it is not a regular file");
    if (std::filesystem::file_size(path, ec) > MaxModuleBytes)
        throw std::runtime_error("\"" + path + "\" is too large for a buddy module");
    std::ifstream in(path, std::ios::binary);
    // Reads to the end in one pass; the size check above keeps this buffer under MaxModuleBytes,
    // unless the file grows meanwhile.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end sets eof and fail together, which is the normal finish; only a failure
    // before the end is reported.
    if (!in.good() && !in.eof())
        throw std::runtime_error("cannot read \"" + path + "\": " + std::strerror(errno));
    return bytes;
}

std::string privateFolder() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset, so the folder goes under /tmp. The six X's are replaced in
    // place by mkdtemp, which is why `pattern` is returned as the folder's name.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/Builder-module-XXXXXX";
    // mkdtemp makes it for this user alone (mode 0700).
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error(std::string("cannot make a temporary folder: ") + std::strerror(errno));
    return pattern;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    // Slot assets may name subfolders, so these are made first; this call throws a
    // filesystem_error on failure, which the constructor's catch also takes.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    // Checked after close, so that an error on the final flush is caught as well as one on the
    // write.
    if (!out)
        throw std::runtime_error("cannot write \"" + path.string() + "\"");
}

} // namespace

bool isBuddyModule(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(extractor::ModuleHeader.size(), '\0');
    // A file shorter than the header fails the read and so is not a module; only the opening bytes
    // are compared, never the rest.
    return in.read(head.data(), std::streamsize(head.size())) && head == extractor::ModuleHeader;
}

ModuleImport::ModuleImport(const std::string& modulePath) {
    try {
        unpack(modulePath);
    } catch (const std::exception& e) {
        // Any failure in unpack, whether the read, the check, the folder or a write, ends here:
        // the reason is kept, the project emptied and a half-written folder removed, so ok() is
        // false and folder() is empty.
        error_ = e.what();
        project_ = {};
        if (!folder_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(folder_, ec);
            folder_.clear();
        }
    }
}

ModuleImport::~ModuleImport() {
    if (folder_.empty())
        return;
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

void ModuleImport::unpack(const std::string& modulePath) {
    // Read and checked whole first: a damaged module writes nothing.
    extractor::ModuleRecords records;
    try {
        records = extractor::readModule(readWhole(modulePath));
    } catch (const extractor::ModuleError& e) {
        throw std::runtime_error("\"" + modulePath + "\" is no buddy module that can be opened: " + e.what());
    }
    folder_ = privateFolder();
    for (const extractor::Slot& slot : extractor::slotTable()) {
        if (!slot.asset.empty())
            writeFile(std::filesystem::path(folder_) / slot.asset, records[std::size_t(slot.index - 1)]);
    }
    // Called only after every file is written, so the project is made from a complete folder.
    project_ = projectFromFolder(folder_);
}

} // namespace builder
