#pragma once

#include "SlotCheck.h"
#include "SlotTree.h"

#include <cstddef>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace builder {

// The slot tree as the window shows it: an item for every node of a SlotTree, and on them the
// marks of the last check.
class SlotTreeView {
public:
    explicit SlotTreeView(QTreeWidget* tree);

    // Puts an item in the tree for every node of `tree`, in index order.
    void load(const SlotTree& tree);
    // The tree item of node `index` (1-based, creation order).
    QTreeWidgetItem* item(int index) const { return items_.at(std::size_t(index - 1)); }
    int indexOf(const QTreeWidgetItem* item) const;
    // The node that is current and selected, 0 for none.
    int selected() const;

    // Marks the slots of the last check in the tree: colour, icon and the problem as tooltip.
    void mark(const std::vector<SlotProblem>& problems);
    // Takes slot `index`'s mark away, once it is about a file the slot no longer has.
    void unmark(int index);
    // The problem the last check found with slot `index` (an error before a warning), or null.
    const SlotProblem* markOf(int index) const;

private:
    QTreeWidget* TreeView1;
    std::vector<QTreeWidgetItem*> items_;
    std::vector<SlotProblem> marked_;
};

} // namespace builder
