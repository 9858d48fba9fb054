// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DescriptionChoices.h"

#include <cstdint>
#include <string>
#include <vector>

namespace builder {

// One slot of the tree: a picture or sound the runtime needs, or a category of them.
struct SlotNode {
    std::string key;     // unique, or empty
    int parent = 0;      // index of the parent node, 0 for a root
    std::string text;    // what the tree shows
    std::string tag;     // path of the assigned file, empty when none is assigned
    std::string written; // the path as the opened project file gave it, maybe relative
    std::vector<int> children;
    bool filled = false; // without a file, filled at compile time by the fill table (FillTable.h)
};

// The fixed tree of slots. Nodes are numbered 1.. in the order they were added; that index,
// not the key or text, ties a node to its line in a project file and its record in a module.
class SlotTree {
public:
    // The 72 slots every buddy is built from.
    static SlotTree standard();

    int count() const { return int(nodes_.size()); }
    const SlotNode& node(int index) const { return nodes_.at(std::size_t(index - 1)); }
    SlotNode& node(int index) { return nodes_.at(std::size_t(index - 1)); }
    bool hasChildren(int index) const { return !node(index).children.empty(); }
    // The index of the node with this key, 0 when there is none.
    int find(const std::string& key) const;
    // The root node `index` hangs from (itself for a root).
    int rootOf(int index) const;
    // Whether node `index` is one of the sounds: it hangs from the root with key "Sounds".
    bool isSound(int index) const { return node(rootOf(index)).key == "Sounds"; }

    // Adds a node under the node with key parentKey (a root for an empty parentKey); returns its index.
    int add(const std::string& key, const std::string& parentKey, const std::string& text);
    // Adds keyless children under parentKey, one for each i from `from` to `to`; numbered
    // children are called text followed by i in decimal, the others text alone.
    void AddNodes(const std::string& parentKey, const std::string& text, std::int16_t from, std::int16_t to,
                  bool numbered);

    // Every node's tag in index order.
    std::vector<std::string> tags() const;
    // Takes every file, every mark of a filled slot and every description choice away.
    void clearTags();

    // The project's choices for the description written beside its module.
    DescriptionChoices description;

private:
    std::vector<SlotNode> nodes_;
};

} // namespace builder
