// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace builder {

class RecentProjects;

// The window's menu bar: File (New, Open, Open Recent, Open Sample, Save, Save As, Description, Compile,
// Quit) and Help (About), with the desktop's usual shortcuts; Compile is Ctrl+B, as building is in the common
// editors. The Open Recent list is read afresh each time it opens.
class BuilderMenuBar {
public:
    struct Commands {
        std::function<void()> newProject, open, openSample, save, saveAs, description, compile, quit, about;
        std::function<void(const QString& path)> openRecent;
    };

    BuilderMenuBar(QWidget* window, RecentProjects& recent, Commands commands);

    QMenuBar* bar() const { return bar_; }
    // The Compile item, off while a module is written.
    QAction* compileAction() const { return compile_; }

private:
    void fillRecent();

    QMenuBar* bar_;
    QMenu* recentMenu_ = nullptr;
    QAction* compile_ = nullptr;
    RecentProjects& recent_;
    Commands commands_;
};

} // namespace builder
