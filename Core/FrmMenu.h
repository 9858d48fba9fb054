// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

class QAction;
class QMenu;

namespace mallowkin {

// The window that owns the buddy's context menu. It is never shown: the buddy window and the
// tray icon pop its menu up at the mouse.
class FrmMenu : public QWidget {
public:
    FrmMenu();

    // Connects the runtime to the windows: the buddy's popup and the unloaders that the
    // shutdown calls. Called once at start-up.
    static void connectToRuntime();

    static bool loaded();
    static FrmMenu* load();
    static void unload();
    // Pops the menu up at `at` (screen position) and returns when it has closed and its
    // command has run; loads the menu window first when needed.
    static void popup(const QPoint& at);

    // Commands.
    void menugames_Click();
    void mnuop_Click();
    void mnucwb_Click();
    void menucheck_Click();
    void mnuabout_Click();
    void mnuclose_Click();

    QMenu* MnuMain;
    QAction* menugames;
    QAction* mnuop;
    QAction* mnucwb;
    QAction* menucheck;
    QAction* mnuabout;
    QAction* mnuclose;

private:
    static inline QPointer<FrmMenu> instance_;
};

// The description the system gives for a failure of the kind `number` (an error number of the
// runtime), in its own words where there are such words.
QString systemDescription(int number, const QString& fallback);

} // namespace mallowkin
