// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatusPanel.h"

#include "BuilderIcons.h"

#include "platform/KeyboardIndicators.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>

namespace builder {

namespace {

// Each light is a sunken panel at least as wide as the word CAPS plus 14 pixels for its frame and
// margin, so the three lights start out at one least width.
QLabel* indicatorPanel(const QString& text) {
    auto* l = new QLabel(text);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("CAPS")) + 14);
    return l;
}

} // namespace

// The message line goes in with stretch 1 as a normal widget, so it takes the free width at the
// left; the three lights are permanent widgets and stay at the right.
StatusPanel::StatusPanel(QStatusBar* bar) {
    auto* panel1 = new QWidget;
    auto* row = new QHBoxLayout(panel1);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(4);
    iconLabel_ = new QLabel;
    iconLabel_->setFixedSize(IconSize, IconSize);
    textLabel_ = new QLabel;
    // A long message (a file's full path) must not widen the window.
    textLabel_->setMinimumWidth(1);
    // With an ignored horizontal policy the label's text does not set the layout's width, so text
    // that does not fit is cut short; set() puts the whole text in the tooltip as well.
    textLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(iconLabel_);
    row->addWidget(textLabel_, 1);
    bar->addWidget(panel1, 1);
    insPanel_ = indicatorPanel(QStringLiteral("INS"));
    capsPanel_ = indicatorPanel(QStringLiteral("CAPS"));
    numPanel_ = indicatorPanel(QStringLiteral("NUM"));
    bar->addPermanentWidget(insPanel_);
    bar->addPermanentWidget(capsPanel_);
    bar->addPermanentWidget(numPanel_);
}

QString StatusPanel::text() const {
    return textLabel_->text();
}

// The tooltip holds the same text, so a message cut short by a narrow window can still be read
// whole; a null icon clears the picture instead of leaving the previous one.
void StatusPanel::set(const std::string& text, StatusIcon icon) {
    textLabel_->setText(QString::fromStdString(text));
    textLabel_->setToolTip(QString::fromStdString(text));
    icon_ = icon;
    const QIcon picture = statusIcon(icon);
    iconLabel_->setPixmap(picture.isNull() ? QPixmap() : picture.pixmap(IconSize, IconSize));
}

void StatusPanel::toggleInsertMode() {
    insertMode_ = !insertMode_;
    refresh();
}

// A light is on when its label is enabled and greyed when it is disabled. INS follows only
// insertMode_, which toggleInsertMode flips, while CAPS and NUM are read from the keyboard at each
// call, so this has to be called whenever the lock keys may have changed.
void StatusPanel::refresh() {
    auto& keys = platform::KeyboardIndicators::get();
    insPanel_->setEnabled(insertMode_);
    capsPanel_->setEnabled(keys.capsLock());
    numPanel_->setEnabled(keys.numLock());
}

} // namespace builder
