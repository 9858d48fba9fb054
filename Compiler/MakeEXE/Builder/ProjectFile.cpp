// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProjectFile.h"

#include "BuddyDescription.h"
#include "BuilderVersion.h"

#include "platform/VbError.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace builder {

namespace {

const std::string VersionSection = "Mallowkin Builder";
const std::string NodesSection = "Nodes";
// The slots the maker left to the fill table: their indices, "23,24,70". Only the marks are
// kept, never the files they stand for, so a changed rest frame shows in the next compile.
const std::string FilledSection = "Filled";
const std::string FilledKey = "Slots";

std::string filledList(const SlotTree& tree) {
    std::string list;
    for (int i = 1; i <= tree.count(); ++i)
        if (tree.node(i).filled && tree.node(i).tag.empty())
            list += (list.empty() ? "" : ",") + std::to_string(i);
    return list;
}

// The marks of a stored list; anything that is no slot index is passed over.
std::vector<bool> filledMarks(const std::string& list, int count) {
    std::vector<bool> marks(std::size_t(count) + 1);
    std::size_t at = 0;
    while (at < list.size()) {
        const std::size_t end = std::min(list.find(',', at), list.size());
        const std::string word = list.substr(at, end - at);
        if (!word.empty() && word.size() < 4 && word.find_first_not_of("0123456789") == std::string::npos) {
            const int index = std::stoi(word);
            if (index >= 1 && index <= count)
                marks[std::size_t(index)] = true;
        }
        at = end + 1;
    }
    return marks;
}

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

bool saveProject(clsEXE& exe, const std::string& path, const SlotTree& tree, std::string* why) {
    const std::filesystem::path folder = folderOf(path);
    std::vector<std::string> stored;
    for (int i = 1; i <= tree.count(); ++i)
        stored.push_back(asStored(tree.node(i), folder));
    const std::string filled = filledList(tree);
    exe.setFile(path);
    const auto failed = [why](std::string reason) {
        if (why)
            *why = std::move(reason);
        return false;
    };
    try {
        exe.WriteValue(VersionSection, "Version", std::int16_t(VersionMajor));
        for (int i = 1; i <= tree.count(); ++i)
            exe.WriteValue(NodesSection, std::to_string(i), stored[std::size_t(i - 1)]);
        // A project without marks gets no section for them; one that had some has them cleared.
        if (!filled.empty() || !tansy::toText(exe.GetValue(FilledSection, FilledKey)).empty())
            exe.WriteValue(FilledSection, FilledKey, filled);
        // Likewise the description's choices: an older project without them stays as it was.
        if (tree.description != DescriptionChoices() || hasChoices(exe))
            saveChoices(exe, tree.description);
        // A write that never reached the file must not pass for a saved project: what the file
        // now says is what counts.
        bool holds = tansy::toText(exe.GetValue(VersionSection, "Version")) == std::to_string(VersionMajor) &&
                     tansy::toText(exe.GetValue(FilledSection, FilledKey)) == filled &&
                     openChoices(exe) == tree.description;
        for (int i = 1; holds && i <= tree.count(); ++i)
            holds =
                tansy::toText(exe.GetValue(NodesSection, std::to_string(i))) == stored[std::size_t(i - 1)];
        if (!holds)
            return failed("the file does not hold what was written to it");
    } catch (const platform::VbError& error) {
        return failed(error.reason());
    }
    return true;
}

bool openProject(clsEXE& exe, const std::string& path, SlotTree& tree) {
    const std::filesystem::path folder = folderOf(path);
    exe.setFile(path);
    std::vector<std::string> written(std::size_t(tree.count()));
    std::string filled;
    DescriptionChoices choices;
    try {
        for (int i = 1; i <= tree.count(); ++i)
            written[std::size_t(i - 1)] = tansy::toText(exe.GetValue(NodesSection, std::to_string(i)));
        filled = tansy::toText(exe.GetValue(FilledSection, FilledKey));
        choices = openChoices(exe);
    } catch (const platform::VbError&) {
        return false; // not a file that can be read (a FIFO, a folder): the tree stays as it was
    }
    const std::vector<bool> marks = filledMarks(filled, tree.count());
    for (int i = 1; i <= tree.count(); ++i) {
        SlotNode& node = tree.node(i);
        node.written = written[std::size_t(i - 1)];
        node.tag = resolved(node.written, folder);
        node.filled = marks[std::size_t(i)] && node.tag.empty();
    }
    tree.description = choices;
    return true;
}

} // namespace builder
