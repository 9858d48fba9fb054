// SPDX-License-Identifier: GPL-3.0-or-later
#include "SlotTreeView.h"

#include "FileNames.h"
#include "FillTable.h"
#include "SlotPurpose.h"

#include <QPainter>
#include <QPainterPath>
#include <QTreeWidget>

#include <algorithm>

namespace builder {

namespace {

constexpr int MarkSize = 16;

// The marks are drawn with an outline of their own, so each reads on a light and a dark base.
QIcon drawnMark(SlotState state) {
    QPixmap pixmap(MarkSize, MarkSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF ring(2.5, 2.5, 11, 11);
    const QPen outline(QColor(40, 40, 40), 1);
    // A filled disc with its sign drawn over it in white.
    const auto disc = [&](const QColor& fill) {
        p.setPen(outline);
        p.setBrush(fill);
        p.drawEllipse(ring);
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    };
    switch (state) {
    case SlotState::NoFile: // an empty ring: a place for a file
        p.setPen(QPen(QColor(128, 128, 128), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(ring);
        break;
    case SlotState::Filled: // a dashed ring around a dot: taken from another slot, or silence
        p.setPen(QPen(QColor(40, 110, 200), 1.5, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(ring);
        p.setPen(outline);
        p.setBrush(QColor(40, 110, 200));
        p.drawEllipse(QRectF(5.5, 5.5, 5, 5));
        break;
    case SlotState::HasFile: // a tick
        disc(QColor(40, 150, 60));
        p.drawPolyline(QPolygonF({{5.0, 8.0}, {7.0, 10.5}, {11.0, 5.5}}));
        break;
    case SlotState::Fault: // a cross
        disc(QColor(200, 30, 30));
        p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
        p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
        break;
    case SlotState::Warning: { // a triangle with "!"
        QPainterPath triangle;
        triangle.moveTo(8, 1.5);
        triangle.lineTo(14.5, 14);
        triangle.lineTo(1.5, 14);
        triangle.closeSubpath();
        p.setPen(outline);
        p.setBrush(QColor(240, 170, 20));
        p.drawPath(triangle);
        p.setPen(QPen(QColor(40, 40, 40), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 5.5), QPointF(8, 9.5));
        p.drawPoint(QPointF(8, 12));
        break;
    }
    case SlotState::Category:
        break;
    }
    return QIcon(pixmap);
}

const QIcon& markIcon(SlotState state) {
    static const QIcon icons[] = {QIcon(),
                                  drawnMark(SlotState::NoFile),
                                  drawnMark(SlotState::Filled),
                                  drawnMark(SlotState::HasFile),
                                  drawnMark(SlotState::Warning),
                                  drawnMark(SlotState::Fault)};
    return icons[int(state)];
}

} // namespace

SlotTreeView::SlotTreeView(QTreeWidget* tree) : TreeView1(tree) {}

void SlotTreeView::load(const SlotTree& tree) {
    tree_ = &tree;
    items_.clear();
    for (int i = 1; i <= tree.count(); ++i) {
        const auto& node = tree.node(i);
        QTreeWidgetItem* item = node.parent ? new QTreeWidgetItem(items_.at(std::size_t(node.parent - 1)))
                                            : new QTreeWidgetItem(TreeView1);
        item->setText(0, QString::fromStdString(node.text));
        items_.push_back(item);
    }
    refresh();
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

SlotState SlotTreeView::stateOf(int index) const {
    if (const SlotProblem* p = markOf(index))
        return p->warning ? SlotState::Warning : SlotState::Fault;
    const SlotNode& node = tree_->node(index);
    if (node.tag.empty())
        return tree_->hasChildren(index) ? SlotState::Category
               : node.filled             ? SlotState::Filled
                                         : SlotState::NoFile;
    // A file that went away since the last check is at fault before any compile finds it.
    return fileFault(*tree_, index).empty() ? SlotState::HasFile : SlotState::Fault;
}

void SlotTreeView::show(int index) {
    QTreeWidgetItem* item = this->item(index);
    const SlotState state = stateOf(index);
    const SlotNode& node = tree_->node(index);
    QString says;
    for (const auto& p : marked_)
        if (p.slot == index)
            says += (says.isEmpty() ? QString() : QStringLiteral("\n")) + QString::fromStdString(p.line());
    if (says.isEmpty()) {
        if (state == SlotState::NoFile)
            says = QStringLiteral("No file yet");
        else if (state == SlotState::Filled)
            says = QStringLiteral("No file: ") + QString::fromStdString(fillDescription(*tree_, index));
        else if (state == SlotState::HasFile)
            says = QStringLiteral("File: ") + display(node.tag);
        else if (state == SlotState::Fault)
            says = QString::fromStdString(
                SlotProblem{index, placeOf(*tree_, index), node.tag, fileFault(*tree_, index), false}.line());
    }
    // What the slot is for follows its state, for a maker who does not know the buddy yet.
    if (const std::string purpose = slotPurpose(*tree_, index); !purpose.empty())
        says += (says.isEmpty() ? QString() : QStringLiteral("\n\n")) + QString::fromStdString(purpose);
    item->setToolTip(0, says);
    // Said in words for those who do not see the mark.
    item->setData(0, Qt::AccessibleDescriptionRole, says);
    item->setIcon(0, markIcon(state));
    // Text coloured for the base it is drawn on: the colours that read on white are too dark on
    // a dark theme.
    const bool darkBase = TreeView1->palette().color(QPalette::Base).lightness() < 128;
    if (state == SlotState::Fault)
        item->setForeground(0, darkBase ? QColor(255, 130, 130) : QColor(192, 0, 0));
    else if (state == SlotState::Warning)
        item->setForeground(0, darkBase ? QColor(255, 200, 90) : QColor(150, 75, 0));
    else
        item->setData(0, Qt::ForegroundRole, QVariant());
}

void SlotTreeView::refresh() {
    for (int i = 1; i <= int(items_.size()); ++i)
        show(i);
}

void SlotTreeView::mark(const std::vector<SlotProblem>& problems) {
    marked_ = problems;
    for (const auto& p : problems)
        for (QTreeWidgetItem* up = item(p.slot)->parent(); up; up = up->parent())
            up->setExpanded(true);
    refresh();
}

void SlotTreeView::unmark(int index) {
    marked_.erase(
        std::remove_if(marked_.begin(), marked_.end(), [&](const auto& p) { return p.slot == index; }),
        marked_.end());
    show(index);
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
