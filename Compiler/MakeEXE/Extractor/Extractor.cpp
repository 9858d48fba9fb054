#include "Extractor.h"

#include "BuddyFolderWriter.h"
#include "Description.h"
#include "ModuleReader.h"
#include "SlotTable.h"
#include "platform/ProfileApi.h"
#include "platform/ProgramFolders.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace extractor {

namespace {

// The whole content of a regular file; nothing when it does not exist.
std::optional<std::string> readFile(const std::string& path, const char* what) {
    // Non-blocking, so that a FIFO in its place is refused below instead of waiting forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        throw std::runtime_error(std::string("cannot read the ") + what + " \"" + path +
                                 "\": " + std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw std::runtime_error(std::string("the ") + what + " \"" + path + "\" is not a regular file");
    }
    std::string bytes;
    bytes.reserve(std::size_t(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            throw std::runtime_error(std::string("cannot read the ") + what + " \"" + path +
                                     "\": " + std::strerror(error));
        }
        if (n == 0)
            break;
        bytes.append(buffer, std::size_t(n));
    }
    ::close(fd);
    return bytes;
}

std::string folderOf(const std::string& modulePath) {
    const std::string folder = std::filesystem::path(modulePath).parent_path().string();
    return folder.empty() ? "." : folder;
}

} // namespace

std::string descriptionPathOf(const std::string& modulePath) {
    std::string base = modulePath;
    if (base.size() >= 4 && ::strcasecmp(base.c_str() + base.size() - 4, ".exe") == 0)
        base.resize(base.size() - 4);
    return base + ".ini";
}

void extractModule(const std::string& modulePath) {
    const std::optional<std::string> module = readFile(modulePath, "buddy module");
    if (!module)
        throw std::runtime_error("the buddy module \"" + modulePath + "\" does not exist");
    const ModuleRecords records = readModule(*module);

    const std::optional<std::string> description =
        readFile(descriptionPathOf(modulePath), "description file");
    std::vector<DescriptionValue> derived;
    if (!description)
        derived = deriveDescription(records);

    // Beside the module in a program folder of one's own; an installed module is unpacked into
    // the user's Buddies folder.
    BuddyFolderWriter writer(platform::unpackFolderFor(folderOf(modulePath)));
    for (const Slot& slot : slotTable()) {
        if (!slot.asset.empty())
            writer.prepare(slot.asset);
    }
    writer.prepare(asset::Description);

    for (const Slot& slot : slotTable()) {
        if (!slot.asset.empty())
            writer.stage(slot.asset, records[std::size_t(slot.index - 1)]);
    }
    if (description) {
        writer.stage(asset::Description, *description);
    } else {
        const std::string path = writer.stagedPath(asset::Description);
        for (const DescriptionValue& v : derived) {
            if (!WritePrivateProfileStringA(v.section.c_str(), v.key.c_str(), v.value.c_str(), path.c_str()))
                throw std::runtime_error("cannot write the buddy description \"" + path + "\"");
        }
    }
    writer.commit();
}

int runExtractor(const std::vector<std::string>& args, std::ostream& err) {
    const char* name = "Extractor";
    std::vector<std::string> modules;
    bool extract = false;
    for (const std::string& arg : args) {
        if (::strcasecmp(arg.c_str(), "-Extract") == 0)
            extract = true;
        else
            modules.push_back(arg);
    }
    if (!extract || modules.size() != 1 || modules.front().empty()) {
        err << "Usage: " << name << " MODULE -Extract\n"
            << "Unpacks the buddy module MODULE into the folder that holds it.\n";
        return 2;
    }
    const std::string& modulePath = modules.front();
    try {
        extractModule(modulePath);
        return 0;
    } catch (const std::exception& e) {
        err << name << ": " << modulePath << ": " << e.what() << "\n";
        return 1;
    }
}

} // namespace extractor
