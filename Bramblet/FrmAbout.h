// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace bramblet {

// The About window. It also carries the buddy's context menu, which pops up from the buddy
// window; so the About window is loaded (not shown) as soon as the menu is first needed.
class FrmAbout : public QDialog {
public:
    FrmAbout();
    ~FrmAbout() override;

    void Form_Load();

    QLabel* Image1;
    QLabel* lblTitle;
    QLabel* lblThanks;
    QLabel* lblCredit1;
    QLabel* lblCredit2;
    QPushButton* cmdOK;

    // The context menu and its items, in menu order.
    QMenu* Menu;
    QAction* mnuRun;
    QMenu* mnuActions;
    QMenu* mnuGames;
    QAction* mnuCursorGame;
    QMenu* mnuCommands;
    QAction* mnuSleep;
    QMenu* mnuOptions;
    QMenu* mnuFloatMenu;
    QAction* mnuFloat;
    QMenu* mnuChimeMenu;
    QAction* mnuChime;
    QAction* mnuHide;
    QAction* mnuAbout;
    QAction* mnuClose;

    void mnuRun_Click();
    void mnuSleep_Click();
    void mnuFloat_Click();
    void mnuChime_Click();
    void mnuHide_Click();
    void mnuAbout_Click();
    void mnuClose_Click();
    void cmdOK_Click();

protected:
    void done(int result) override;

private:
    // Captions and check marks of Float, Chime and Sleep as the behaviours stand.
    void showWhatIsOn();
    // Connects an item to its handler. A checkable item is marked only by its handler, which
    // decides from the mark as it was before the click.
    void onClick(QAction* item, void (FrmAbout::*handler)());
};

} // namespace bramblet
