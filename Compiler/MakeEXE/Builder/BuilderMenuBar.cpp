// SPDX-License-Identifier: GPL-3.0-or-later
#include "BuilderMenuBar.h"

#include "BuilderIcons.h"
#include "RecentProjects.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

namespace builder {

namespace {

// The desktop's own keys for a standard command; where its scheme has none (a bare X11 session
// has no Save As), the keys most desktops use.
QList<QKeySequence> keysFor(QKeySequence::StandardKey key, const QKeySequence& usual) {
    // keyBindings is empty where the desktop's scheme has no keys for the command, so the given
    // usual keys are used instead.
    const QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    return keys.isEmpty() ? QList<QKeySequence>{usual} : keys;
}

// Adds an action with an object name, shortcuts and a handler. The menu is the connection's
// context, so the handler goes away with the menu; the command is copied into the lambda.
QAction* item(QMenu* menu, const QString& name, const QString& text, const QList<QKeySequence>& keys,
              const std::function<void()>& command) {
    QAction* a = menu->addAction(text);
    a->setObjectName(name);
    a->setShortcuts(keys);
    QObject::connect(a, &QAction::triggered, menu, [command] { command(); });
    return a;
}

} // namespace

BuilderMenuBar::BuilderMenuBar(QWidget* window, RecentProjects& recent, Commands commands)
    : bar_(new QMenuBar(window)), recent_(recent), commands_(std::move(commands)) {
    bar_->setObjectName(QStringLiteral("MenuBar"));
    QMenu* file = bar_->addMenu(QStringLiteral("&File"));
    item(file, QStringLiteral("actionNew"), QStringLiteral("&New"),
         keysFor(QKeySequence::New, QKeySequence(Qt::CTRL | Qt::Key_N)), commands_.newProject)
        ->setIcon(newIcon());
    item(file, QStringLiteral("actionOpen"), QStringLiteral("&Open…"),
         keysFor(QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O)), commands_.open)
        ->setIcon(openIcon());
    // Open Recent is filled once here and again each time it is about to show, so it reflects
    // RecentProjects as it is when opened.
    recentMenu_ = file->addMenu(QStringLiteral("Open &Recent"));
    recentMenu_->setObjectName(QStringLiteral("menuRecent"));
    QObject::connect(recentMenu_, &QMenu::aboutToShow, recentMenu_, [this] { fillRecent(); });
    fillRecent();
    // The sample buddy that comes with the program: a whole buddy to learn from and start with.
    item(file, QStringLiteral("actionOpenSample"), QStringLiteral("Open Sa&mple"), {}, commands_.openSample)
        ->setStatusTip(QStringLiteral("Open the sample buddy Ravenelle as a new project"));
    file->addSeparator();
    item(file, QStringLiteral("actionSave"), QStringLiteral("&Save"),
         keysFor(QKeySequence::Save, QKeySequence(Qt::CTRL | Qt::Key_S)), commands_.save)
        ->setIcon(saveIcon());
    item(file, QStringLiteral("actionSaveAs"), QStringLiteral("Save &As…"),
         keysFor(QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)), commands_.saveAs);
    file->addSeparator();
    // What the module's description says besides the clock label's place, in one small panel.
    item(file, QStringLiteral("actionDescription"), QStringLiteral("&Description…"), {},
         commands_.description)
        ->setStatusTip(QStringLiteral("Choose what the buddy's description says"));
    // Compile is kept so compileAction can turn it off. Its Ctrl+B is fixed rather than taken from
    // the desktop's scheme, since there is no standard key for it.
    compile_ = item(file, QStringLiteral("actionCompile"), QStringLiteral("&Compile…"),
                    {QKeySequence(Qt::CTRL | Qt::Key_B)}, commands_.compile);
    compile_->setIcon(compileIcon());
    file->addSeparator();
    item(file, QStringLiteral("actionQuit"), QStringLiteral("&Quit"),
         keysFor(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)), commands_.quit);

    QMenu* help = bar_->addMenu(QStringLiteral("&Help"));
    item(help, QStringLiteral("actionAbout"), QStringLiteral("&About Builder"), {}, commands_.about)
        ->setIcon(aboutIcon());
}

void BuilderMenuBar::fillRecent() {
    // The list is rebuilt from scratch, each entry numbered from 1 as its mnemonic.
    recentMenu_->clear();
    const QStringList files = recent_.files();
    int number = 0;
    for (const QString& path : files) {
        // "&1 name.MKu — ~/folder": the number is the key, the folder tells two of one name apart.
        const QFileInfo info(path);
        QString folder = QDir::toNativeSeparators(info.absolutePath());
        const QString home = QDir::toNativeSeparators(QDir::homePath());
        // The separator check stops a home of /home/al from matching /home/alice; /home/al/x
        // becomes ~/x.
        if (folder == home || folder.startsWith(home + QDir::separator()))
            folder = QLatin1Char('~') + folder.mid(home.size());
        QString shown = info.fileName() + QStringLiteral(" \u2014 ") + folder;
        // A literal & in a name is doubled so that the menu does not take it as a mnemonic marker.
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // From the tenth entry on, "&10" makes the first digit the mnemonic.
        QAction* a = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(++number).arg(shown));
        a->setToolTip(QDir::toNativeSeparators(path));
        a->setStatusTip(a->toolTip());
        // The path is captured by value, so the handler still opens the right file after the list
        // changes.
        QObject::connect(a, &QAction::triggered, recentMenu_, [this, path] { commands_.openRecent(path); });
    }
    // With no projects, a disabled placeholder shows instead of an empty submenu.
    if (files.isEmpty())
        recentMenu_->addAction(QStringLiteral("No recent projects"))->setEnabled(false);
    // QMenu hides action tooltips by default; this shows the full native path of each entry.
    recentMenu_->setToolTipsVisible(true);
}

} // namespace builder
