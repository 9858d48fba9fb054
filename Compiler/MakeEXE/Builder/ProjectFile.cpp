// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProjectFile.h"

#include "BuilderVersion.h"

#include "platform/VbError.h"

#include <filesystem>
#include <vector>

namespace builder {

namespace {

const std::string VersionSection = "Mallowkin Builder";
const std::string NodesSection = "Nodes";

std::string resolved(const std::string& tag, const std::filesystem::path& folder) {
    if (tag.empty() || tag.front() == '/')
        return tag;
    return (folder / tag).lexically_normal().string();
}

std::filesystem::path folderOf(const std::string& project) {
    std::error_code ec;
    return std::filesystem::absolute(project, ec).parent_path().lexically_normal();
}

// What the project file says for a node: the path as it was read when it still leads to the
// same file, a path relative to the project's folder for a file inside it, the full path else.
std::string asStored(const SlotNode& node, const std::filesystem::path& folder) {
    if (node.tag.empty())
        return node.tag;
    if (!node.written.empty() && resolved(node.written, folder) == node.tag)
        return node.written;
    const std::filesystem::path file = std::filesystem::path(node.tag).lexically_normal();
    const std::filesystem::path inside = file.lexically_relative(folder);
    if (file.is_absolute() && !inside.empty() && *inside.begin() != "..")
        return inside.string();
    return node.tag;
}

} // namespace

bool saveProject(clsEXE& exe, const std::string& path, const SlotTree& tree) {
    const std::filesystem::path folder = folderOf(path);
    std::vector<std::string> stored;
    for (int i = 1; i <= tree.count(); ++i)
        stored.push_back(asStored(tree.node(i), folder));
    exe.setFile(path);
    try {
        exe.WriteValue(VersionSection, "Version", std::int16_t(VersionMajor));
        for (int i = 1; i <= tree.count(); ++i)
            exe.WriteValue(NodesSection, std::to_string(i), stored[std::size_t(i - 1)]);
    } catch (const platform::VbError&) {
        return false;
    }
    // A write that never reached the file (a full disk, a folder in its place) must not pass
    // for a saved project: what the file now says is what counts.
    if (tansy::toText(exe.GetValue(VersionSection, "Version")) != std::to_string(VersionMajor))
        return false;
    for (int i = 1; i <= tree.count(); ++i)
        if (tansy::toText(exe.GetValue(NodesSection, std::to_string(i))) != stored[std::size_t(i - 1)])
            return false;
    return true;
}

bool openProject(clsEXE& exe, const std::string& path, SlotTree& tree) {
    const std::filesystem::path folder = folderOf(path);
    exe.setFile(path);
    std::vector<std::string> written(std::size_t(tree.count()));
    try {
        for (int i = 1; i <= tree.count(); ++i)
            written[std::size_t(i - 1)] = tansy::toText(exe.GetValue(NodesSection, std::to_string(i)));
    } catch (const platform::VbError&) {
        return false; // not a file that can be read (a FIFO, a folder): the tree stays as it was
    }
    for (int i = 1; i <= tree.count(); ++i) {
        SlotNode& node = tree.node(i);
        node.written = written[std::size_t(i - 1)];
        node.tag = resolved(node.written, folder);
    }
    return true;
}

} // namespace builder
