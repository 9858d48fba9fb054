// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <memory>

class frmMain;

// The start-up picture: fades in, stays a moment, fades out, then opens the main window.
class FrmSplash : public QWidget {
    Q_OBJECT
public:
    FrmSplash();

    // Runs the whole splash (about 4.6 s, events handled throughout) and hands over the main
    // window, shown; the splash is closed by then.
    std::unique_ptr<frmMain> run();

private:
    // 0 is invisible, 255 opaque.
    void setOpacity(int opacity);
};
