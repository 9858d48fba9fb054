#include "ProjectFile.h"

#include "BuilderVersion.h"

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace builder {

namespace {

const std::string VersionSection = "Mallowkin Builder";
const std::string NodesSection = "Nodes";

// Opens (and so creates) the file the way the profile writer will, to learn whether it can.
bool writable(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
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
    exe.WriteValue(VersionSection, "Version", std::int16_t(VersionMajor));
    for (int i = 1; i <= tree.count(); ++i)
        exe.WriteValue(NodesSection, std::to_string(i), tree.node(i).tag);
    return true;
}

void openProject(clsEXE& exe, const std::string& path, SlotTree& tree) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::absolute(path, ec).parent_path();
    exe.setFile(path);
    for (int i = 1; i <= tree.count(); ++i)
        tree.node(i).tag = resolved(tansy::toText(exe.GetValue(NodesSection, std::to_string(i))), folder);
}

} // namespace builder
