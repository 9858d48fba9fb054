// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;

// The about box: the builder's name and version, and two help links that lead nowhere yet.
class FrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit FrmAbout(QWidget* owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* Label5 = nullptr;
    QLabel* Image3 = nullptr;
};
