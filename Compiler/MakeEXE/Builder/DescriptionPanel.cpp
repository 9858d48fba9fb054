// SPDX-License-Identifier: GPL-3.0-or-later
#include "DescriptionPanel.h"

#include "BuddyDescription.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace builder {

namespace {

// A local name for the extractor's factor, used for every conversion between the dock height in
// twips and the pixels the spin box shows.
constexpr int TwipsPerPixel = extractor::TwipsPerPixel;
// The wait spin box's value that stands for the close sound's own length.
constexpr int SoundLength = -1;

} // namespace

// start_ keeps the choices as they came in, so choices() can carry over everything the panel does
// not change.
DescriptionPanel::DescriptionPanel(const DescriptionChoices& choices, QWidget* parent)
    : QDialog(parent), start_(choices) {
    setObjectName(QStringLiteral("DescriptionPanel"));
    setWindowTitle(QStringLiteral("Buddy Description"));
    auto* form = new QFormLayout(this);

    auto* labelRow = new QHBoxLayout;
    labelPlace_ = new QLabel(this);
    labelPlace_->setObjectName(QStringLiteral("LabelPlace"));
    labelRow->addWidget(labelPlace_, 1);
    auto* centre = new QPushButton(QStringLiteral("C&entre"), this);
    centre->setObjectName(QStringLiteral("CentreLabel"));
    centre->setToolTip(QStringLiteral("Put the clock label back in the middle of the clock picture"));
    // Centring cannot be undone within the panel: the stored place is kept, but showLabelPlace and
    // choices() both let centred_ override it.
    connect(centre, &QPushButton::clicked, this, [this] {
        centred_ = true;
        showLabelPlace();
    });
    labelRow->addWidget(centre);
    form->addRow(QStringLiteral("Clock label:"), labelRow);

    dock_ = new QSpinBox(this);
    dock_->setObjectName(QStringLiteral("DockHeight"));
    // The range is symmetric because a negative height means the buddy floats above the window.
    dock_->setRange(-extractor::MaxPicturePx, extractor::MaxPicturePx);
    dock_->setSuffix(QStringLiteral(" px"));
    // Integer division truncates: a height of two and a half pixels in twips shows as 2 px.
    dock_->setValue(choices.dockHeightTwips / TwipsPerPixel);
    dock_->setToolTip(
        QStringLiteral("How far the buddy sinks onto the window it sits on; below 0 it floats above"));
    form->addRow(QStringLiteral("Sinks onto a &window by:"), dock_);

    wait_ = new QSpinBox(this);
    wait_->setObjectName(QStringLiteral("ShutDownTime"));
    // The minimum, -1, is shown as the special text, so any value from 0 upward is an explicit
    // wait in milliseconds.
    wait_->setRange(SoundLength, LongestShutDownMs);
    wait_->setSingleStep(100);
    wait_->setSuffix(QStringLiteral(" ms"));
    wait_->setSpecialValueText(QStringLiteral("the close sound's length"));
    // An absent wait maps to -1, which is how the spin box shows "the close sound's length".
    wait_->setValue(choices.shutDownMs.value_or(SoundLength));
    wait_->setToolTip(QStringLiteral("How long the buddy waits after its close sound before it ends"));
    form->addRow(QStringLiteral("&Waits after closing:"), wait_);

    words_ = new QLineEdit(QString::fromStdString(choices.words), this);
    words_->setObjectName(QStringLiteral("Words"));
    words_->setPlaceholderText(QStringLiteral("Notes|Terminal"));
    words_->setToolTip(
        QStringLiteral("Words separated by \"|\": a window title holding one makes the buddy play "
                       "its ani sound now and then (letter case counts)"));
    form->addRow(QStringLiteral("W&ords:"), words_);

    flyIn_ = new QCheckBox(QStringLiteral("&Flies in at start"), this);
    flyIn_->setObjectName(QStringLiteral("FlyIn"));
    flyIn_->setChecked(choices.flyIn);
    form->addRow(QString(), flyIn_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    showLabelPlace();
}

// Reads the place from start_, never from the spin boxes, since the label is moved only on the
// clock picture.
void DescriptionPanel::showLabelPlace() {
    const auto& place = start_.label;
    labelPlace_->setText(
        !place || centred_
            ? QStringLiteral("in the middle of the clock picture")
            : QStringLiteral("%1, %2 px on the clock picture").arg(place->left).arg(place->top));
}

// Starting from start_ keeps every field this panel does not edit.
DescriptionChoices DescriptionPanel::choices() const {
    DescriptionChoices chosen = start_;
    // An absent place is what the description treats as centred.
    if (centred_)
        chosen.label.reset();
    // A height of the project's own that is no whole number of pixels stays as it was, unless changed.
    if (dock_->value() != start_.dockHeightTwips / TwipsPerPixel)
        chosen.dockHeightTwips = dock_->value() * TwipsPerPixel;
    // 0 stays an explicit zero wait; only -1 means the sound's own length.
    if (wait_->value() == SoundLength)
        chosen.shutDownMs.reset();
    else
        chosen.shutDownMs = wait_->value();
    chosen.words = words_->text().toStdString();
    chosen.flyIn = flyIn_->isChecked();
    return chosen;
}

} // namespace builder
