#include "SlotTreeView.h"

#include "BuilderIcons.h"

#include <QTreeWidget>

#include <algorithm>

namespace builder {

namespace {

void clearMark(QTreeWidgetItem* item) {
    item->setToolTip(0, QString());
    item->setIcon(0, QIcon());
    item->setData(0, Qt::ForegroundRole, QVariant());
}

} // namespace

SlotTreeView::SlotTreeView(QTreeWidget* tree) : TreeView1(tree) {}

void SlotTreeView::load(const SlotTree& tree) {
    items_.clear();
    for (int i = 1; i <= tree.count(); ++i) {
        const auto& node = tree.node(i);
        QTreeWidgetItem* item = node.parent ? new QTreeWidgetItem(items_.at(std::size_t(node.parent - 1)))
                                            : new QTreeWidgetItem(TreeView1);
        item->setText(0, QString::fromStdString(node.text));
        items_.push_back(item);
    }
}

int SlotTreeView::indexOf(const QTreeWidgetItem* item) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i] == item)
            return int(i) + 1;
    return 0;
}

int SlotTreeView::selected() const {
    QTreeWidgetItem* selected = TreeView1->currentItem();
    if (selected && !selected->isSelected())
        selected = nullptr;
    return indexOf(selected);
}

void SlotTreeView::mark(const std::vector<SlotProblem>& problems) {
    for (QTreeWidgetItem* item : items_)
        clearMark(item);
    for (const auto& p : problems) {
        QTreeWidgetItem* item = this->item(p.slot);
        const QString text = QString::fromStdString(p.line());
        const QString shown = item->toolTip(0);
        item->setToolTip(0, shown.isEmpty() ? text : shown + QLatin1Char('\n') + text);
        // An error outweighs a warning on the same slot.
        if (!p.warning || item->icon(0).isNull()) {
            item->setIcon(0, statusIcon(p.warning ? StatusIcon::Checking : StatusIcon::Failed));
            item->setForeground(0, p.warning ? QColor(176, 96, 0) : QColor(192, 0, 0));
        }
        for (QTreeWidgetItem* up = item->parent(); up; up = up->parent())
            up->setExpanded(true);
    }
    marked_ = problems;
}

void SlotTreeView::unmark(int index) {
    clearMark(item(index));
    marked_.erase(
        std::remove_if(marked_.begin(), marked_.end(), [&](const auto& p) { return p.slot == index; }),
        marked_.end());
}

const SlotProblem* SlotTreeView::markOf(int index) const {
    for (const auto& p : marked_)
        if (p.slot == index && !p.warning)
            return &p;
    for (const auto& p : marked_)
        if (p.slot == index)
            return &p;
    return nullptr;
}

} // namespace builder
