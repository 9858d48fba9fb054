// SPDX-License-Identifier: GPL-3.0-or-later
#include "SlotTree.h"

#include <stdexcept>

namespace builder {

// Each add appends, so a node's index is its place in this sequence, and project files keep tags
// under those indices: a node added anywhere but the end moves every later slot.
SlotTree SlotTree::standard() {
    SlotTree t;
    t.add("Sounds", "", "Sounds");
    t.add("Images", "", "Images");
    t.add("Events", "Sounds", "Events");
    t.add("Click", "Sounds", "Click");
    t.add("Window", "Sounds", "Window");
    // Window and Click each get three slots without keys, texts "1" to "3".
    t.AddNodes("Window", "", 1, 3, true);
    t.AddNodes("Click", "", 1, 3, true);
    // Events are added unnumbered: each slot's text is the event's name and its key is empty.
    for (const char* event : {"Ani", "Annoy", "Arrive", "Chime", "Close", "Fly", "Open", "Sleep"})
        t.AddNodes("Events", event, 0, 0, false);

    // Breathe frames are added before Blink frames, although Blink is shown first: the
    // indices, which projects and modules rely on, keep that order.
    for (const auto& [pose, prefix] : {std::pair{"Standing", "ST"}, std::pair{"Sitting", "SI"}}) {
        const std::string p(prefix);
        t.add(pose, "Images", pose);
        t.add(p + "Blink", pose, "Blink");
        t.add(p + "Breathe", pose, "Breathe");
        t.AddNodes(p + "Breathe", "", 0, 4, true);
        t.AddNodes(p + "Blink", "", 0, 4, true);
    }

    t.add("Garden", "Images", "Garden");
    t.add("Left", "Garden", "Left");
    t.add("Right", "Garden", "Right");
    t.add("Flowers", "Garden", "Flowers");
    // Seven flower slots, texts "-3" to "3".
    t.AddNodes("Flowers", "", -3, 3, true);
    t.AddNodes("Right", "", 0, 5, true);
    t.AddNodes("Left", "", 0, 5, true);

    t.add("Misc", "Images", "Misc");
    for (const char* picture : {"Fly in", "Time", "Sleep"})
        t.AddNodes("Misc", picture, 0, 0, false);
    return t;
}

// A linear search; 0 means not found, since indices start at 1, and an empty key finds nothing, so
// unkeyed slots can be reached only by index.
int SlotTree::find(const std::string& key) const {
    if (key.empty())
        return 0;
    for (int i = 1; i <= count(); ++i)
        if (node(i).key == key)
            return i;
    return 0;
}

int SlotTree::rootOf(int index) const {
    while (node(index).parent)
        index = node(index).parent;
    return index;
}

int SlotTree::add(const std::string& key, const std::string& parentKey, const std::string& text) {
    // Keys must be unique, or find() would return only the first; empty keys may repeat.
    if (!key.empty() && find(key))
        throw std::invalid_argument("slot key used twice: " + key);
    int parent = 0;
    if (!parentKey.empty()) {
        parent = find(parentKey);
        if (!parent)
            throw std::invalid_argument("no slot with key " + parentKey);
    }
    // The new node's index is the count after the push: the first node added is 1.
    nodes_.push_back({key, parent, text, {}, {}, {}, false});
    const int index = count();
    // Children are listed in the order they were added, so children.front() is the first one, such
    // as a Blink set's frame "0".
    if (parent)
        node(parent).children.push_back(index);
    return index;
}

void SlotTree::AddNodes(const std::string& parentKey, const std::string& text, std::int16_t from,
                        std::int16_t to, bool numbered) {
    // Both bounds are included: from 0 to 4 with text "" gives the slots "0" to "4". The loop
    // counts in int, so `to` at the largest int16_t still ends.
    for (int i = from; i <= to; ++i)
        add("", parentKey, numbered ? text + std::to_string(i) : text);
}

std::vector<std::string> SlotTree::tags() const {
    std::vector<std::string> out;
    out.reserve(nodes_.size());
    for (const auto& n : nodes_)
        out.push_back(n.tag);
    return out;
}

// Empties every slot's file, its path as read and its fill mark, and the description; the tree's
// shape and indices stay.
void SlotTree::clearTags() {
    for (auto& n : nodes_) {
        n.tag.clear();
        n.written.clear();
        n.filled = false;
    }
    description = {};
}

} // namespace builder
