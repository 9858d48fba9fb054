// SPDX-License-Identifier: GPL-3.0-or-later
#include "Extractor.h"

#include "BuddyFolderWriter.h"
#include "Description.h"
#include "ModuleCheck.h"
#include "ModuleReader.h"
#include "SlotTable.h"
#include "UnpackRecord.h"
#include "platform/ProfileApi.h"
#include "platform/ProgramFolders.h"
#include "platform/RegularFile.h"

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

// A description is a few lines; a file far larger is no description, and is not read.
constexpr std::size_t LargestDescription = 1 << 20;

// The whole content of a regular file; nothing when it does not exist. Anything else in its place
// (a FIFO, a folder) is refused without waiting on it, and so is a file of more than `largest`
// bytes.
std::optional<std::string> readFile(const std::string& path, const char* what, std::size_t largest) {
    platform::RegularFile file(path, O_RDONLY | O_CLOEXEC);
    if (!file.isOpen()) {
        if (file.error() == ENOENT)
            return std::nullopt;
        throw std::runtime_error(std::string("the ") + what + " cannot be read: " + file.failure());
    }
    std::string bytes;
    if (const int error = platform::readToEnd(file.fd(), bytes, largest); error > 0)
        throw std::runtime_error(std::string("the ") + what +
                                 " cannot be read: " + platform::fileFailure(path, error));
    else if (error < 0)
        throw std::runtime_error(std::string("the ") + what + " \"" + path + "\" holds more than " +
                                 std::to_string(largest) + " bytes: it is no " + what);
    return bytes;
}

std::string folderOf(const std::string& modulePath) {
    const std::string folder = std::filesystem::path(modulePath).parent_path().string();
    return folder.empty() ? "." : folder;
}

// The description file beside the module, unless it is the description this run writes (a module
// named "Settings.exe", or a link to the written file): a run never takes its own output as input.
std::optional<std::string> sidecarDescription(const std::string& modulePath, const std::string& folder) {
    const std::string path = descriptionPathOf(modulePath);
    if (std::filesystem::path(path).filename().string() == asset::Description)
        return std::nullopt;
    struct stat sidecar {
    }, written{};
    const std::string output = folder + "/" + std::string(asset::Description);
    if (::stat(path.c_str(), &sidecar) == 0 && ::stat(output.c_str(), &written) == 0 &&
        sidecar.st_dev == written.st_dev && sidecar.st_ino == written.st_ino)
        return std::nullopt;
    return readFile(path, "description file", LargestDescription);
}

} // namespace

std::string descriptionPathOf(const std::string& modulePath) {
    std::string base = modulePath;
    if (base.size() >= 4 && ::strcasecmp(base.c_str() + base.size() - 4, ".exe") == 0)
        base.resize(base.size() - 4);
    return base + ".ini";
}

std::vector<std::string> buddyTreeFiles() {
    std::vector<std::string> files{std::string(asset::Description)};
    for (const Slot& slot : slotTable()) {
        if (!slot.asset.empty())
            files.emplace_back(slot.asset);
    }
    return files;
}

void extractModule(const std::string& modulePath, const StepHook& step) {
    // The sources as they are before anything is read from them.
    const UnpackRecord record(modulePath, descriptionPathOf(modulePath), buddyTreeFiles());
    // Beside the module in a program folder of one's own; an installed module is unpacked into
    // the user's Buddies folder.
    std::optional<std::string> folder;
    std::optional<FolderLock> lock;
    if (record.stamped()) {
        // A tree that the record proves to be this module's, with no swap of an ended run left to
        // finish, is what this run would write: nothing to do.
        folder = platform::unpackFolderFor(folderOf(modulePath));
        lock.emplace(*folder);
        if (!hasStaleStaging(lock->fd()) && record.vouches(lock->fd()))
            return;
    }

    // The module is read one record at a time, each checked and staged before the next is read:
    // its header first, before anything else, and no more than one record in memory.
    const platform::RegularFile module(modulePath, O_RDONLY | O_CLOEXEC);
    if (!module.isOpen()) {
        if (module.error() == ENOENT)
            throw std::runtime_error("the buddy module \"" + modulePath + "\" does not exist");
        throw std::runtime_error("the buddy module cannot be read: " + module.failure());
    }
    ModuleStream stream(module.fd());
    stream.begin();

    if (!folder)
        folder = platform::unpackFolderFor(folderOf(modulePath));
    const std::optional<std::string> description = sidecarDescription(modulePath, *folder);

    if (!lock)
        lock.emplace(*folder);
    // From here on the tree may change: no record may vouch for it until it is whole again.
    UnpackRecord::remove(lock->fd());
    BuddyFolderWriter writer(std::move(*lock), buddyTreeFiles(), step);
    // Staged files stay in the writer's staging folder, which goes again when a later record is
    // refused: the tree changes only once the whole module has been read and found sound.
    DescriptionSources sources;
    for (const Slot& slot : slotTable()) {
        std::uint64_t offset = 0;
        const std::string file = stream.next(slot, &offset);
        const std::optional<PictureSize> picture = checkSlotFile(slot, file, offset);
        sources.take(slot.asset, file, picture);
        if (!slot.asset.empty())
            writer.stage(slot.asset, file);
    }
    stream.end();
    if (description) {
        writer.stage(asset::Description, *description);
    } else {
        const std::vector<DescriptionValue> derived = deriveDescription(sources);
        const std::string path = writer.stagedPath(asset::Description);
        for (const DescriptionValue& v : derived) {
            if (!WritePrivateProfileStringA(v.section.c_str(), v.key.c_str(), v.value.c_str(), path.c_str()))
                throw std::runtime_error("cannot write the buddy description \"" + path + "\"");
        }
    }
    writer.commit();
    record.write(writer.folderFd());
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
