// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SlotCheck.h"
#include "SlotTree.h"

#include <cstddef>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace builder {

// How the tree shows a slot: each state has an icon of its own shape and says itself in the
// item's tooltip, so that no state is told by colour alone.
enum class SlotState {
    Category, // a node that holds slots and has no file of its own
    NoFile,   // waiting for its file
    Filled,   // without a file, filled at compile time by the fill table
    HasFile,  // its file is there
    Warning,  // the last check found something the compile lets pass
    Fault,    // its file is gone, or the last check found it unusable
};

// The slot tree as the window shows it: an item for every node of a SlotTree, marked with its
// state: whether it has a file or is filled, and what the last check or a quick look found wrong
// with it. Each item's tooltip says its state, then what the slot is for.
class SlotTreeView {
public:
    explicit SlotTreeView(QTreeWidget* tree);

    // Puts an item in the tree for every node of `tree`, in index order, and shows their states.
    // The tree is read again at each refresh.
    void load(const SlotTree& tree);
    // The tree item of node `index` (1-based, creation order).
    QTreeWidgetItem* item(int index) const { return items_.at(std::size_t(index - 1)); }
    int indexOf(const QTreeWidgetItem* item) const;
    // The node that is current and selected, 0 for none.
    int selected() const;

    // Keeps the problems of the last check as the slots' marks, and shows every slot's state.
    void mark(const std::vector<SlotProblem>& problems);
    // Takes slot `index`'s mark away, once it is about a file the slot no longer has, and shows
    // its state afresh.
    void unmark(int index);
    // The problem the last check found with slot `index` (an error before a warning), or null.
    const SlotProblem* markOf(int index) const;
    SlotState stateOf(int index) const;
    // Shows every slot's state again: its file may have come or gone, or the palette changed.
    void refresh();

private:
    void show(int index);

    QTreeWidget* TreeView1;
    const SlotTree* tree_ = nullptr;
    std::vector<QTreeWidgetItem*> items_;
    std::vector<SlotProblem> marked_;
};

} // namespace builder
