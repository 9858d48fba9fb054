// SPDX-License-Identifier: GPL-3.0-or-later
#include "OwnWindows.h"

#include "FrmAbout.h"
#include "FrmMain.h"
#include "FrmMenu.h"
#include "FrmSelect.h"
#include "FrmSettings.h"

#include <QApplication>
#include <QWidget>

namespace mallowkin {

namespace {

OwnWindow kindOf(const QWidget* widget) {
    // A popup menu is a window of its own whose parent is the window that owns the menu.
    for (; widget; widget = widget->parentWidget()) {
        if (dynamic_cast<const FrmMain*>(widget))
            return OwnWindow::Buddy;
        if (dynamic_cast<const FrmAbout*>(widget))
            return OwnWindow::About;
        if (dynamic_cast<const FrmMenu*>(widget))
            return OwnWindow::Menu;
        if (dynamic_cast<const FrmSelect*>(widget))
            return OwnWindow::Select;
        if (dynamic_cast<const FrmSettings*>(widget))
            return OwnWindow::Settings;
    }
    return OwnWindow::Other;
}

} // namespace

OwnWindow ownWindow(platform::WindowId handle) {
    if (handle == 0)
        return OwnWindow::None;
    // Only windows that already have a native window can carry the id; asking a widget for its
    // id would create one.
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (static_cast<platform::WindowId>(widget->internalWinId()) == handle)
            return kindOf(widget);
    }
    return OwnWindow::None;
}

} // namespace mallowkin
