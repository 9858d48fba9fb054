#include "ProjectFile.h"

#include "BuilderVersion.h"

#include "platform/RegularFile.h"
#include "platform/VbError.h"

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace builder {

namespace {

const std::string VersionSection = "Mallowkin Builder";
const std::string NodesSection = "Nodes";

// Opens (and so creates) the file the way the profile writer will, to learn whether it can.
bool writable(const std::string& path) {
    // Only a regular file: opening a FIFO to write would wait for a reader for good.
    return platform::RegularFile(path, O_WRONLY | O_CREAT | O_APPEND).isOpen();
}

std::string resolved(const std::string& tag, const std::filesystem::path& folder) {
    if (tag.empty() || tag.front() == '/')
        return tag;
    return (folder / tag).lexically_normal().string();
}

} // namespace

bool saveProject(clsEXE& exe, const std::string& path, const SlotTree& tree) {
    if (!writable(path))
        return false;
    exe.setFile(path);
    // A write that does not reach the file raises; the project is then not saved.
    try {
        exe.WriteValue(VersionSection, "Version", std::int16_t(VersionMajor));
        for (int i = 1; i <= tree.count(); ++i)
            exe.WriteValue(NodesSection, std::to_string(i), tree.node(i).tag);
    } catch (const platform::VbError&) {
        return false;
    }
    return true;
}

bool openProject(clsEXE& exe, const std::string& path, SlotTree& tree) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::absolute(path, ec).parent_path();
    exe.setFile(path);
    std::vector<std::string> tags(std::size_t(tree.count()));
    try {
        for (int i = 1; i <= tree.count(); ++i)
            tags[std::size_t(i - 1)] =
                resolved(tansy::toText(exe.GetValue(NodesSection, std::to_string(i))), folder);
    } catch (const platform::VbError&) {
        return false; // not a file that can be read (a FIFO, a folder): the tree stays as it was
    }
    for (int i = 1; i <= tree.count(); ++i)
        tree.node(i).tag = tags[std::size_t(i - 1)];
    return true;
}

} // namespace builder
