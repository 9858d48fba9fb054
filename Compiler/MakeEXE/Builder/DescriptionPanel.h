// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DescriptionChoices.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace builder {

// The description's fields Builder cannot guess from the pictures, in one small panel, the
// runtime's own defaults filled in: how far the buddy sinks onto a window, how long it waits
// after its close sound, the words that make it play its ani sound, whether it flies in. The
// clock label is placed on the clock picture itself; here it can only be put back in the middle.
class DescriptionPanel : public QDialog {
public:
    DescriptionPanel(const DescriptionChoices& choices, QWidget* parent = nullptr);

    // The choices as the panel shows them now.
    DescriptionChoices choices() const;

private:
    void showLabelPlace();

    DescriptionChoices start_;
    bool centred_ = false;
    QLabel* labelPlace_;
    QSpinBox* dock_;
    QSpinBox* wait_;
    QLineEdit* words_;
    QCheckBox* flyIn_;
};

} // namespace builder
