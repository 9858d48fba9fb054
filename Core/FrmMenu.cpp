// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrmMenu.h"

#include "FrmAbout.h"
#include "FrmChat.h"
#include "FrmMain.h"
#include "FrmSelect.h"
#include "FrmSettings.h"
#include "MdlMain.h"

#include "platform/Dialogs.h"
#include "platform/NativePath.h"
#include "platform/Process.h"
#include "platform/VbError.h"

#include <QMenu>
#include <cerrno>
#include <cstring>

namespace mallowkin {

// The window exists only to own MnuMain; its fixed size comes from twips by integer division, 1905
// by 900 giving 127 by 60 pixels.
FrmMenu::FrmMenu() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FrmMenu"));
    setFixedSize(1905 / TwipsPerPixel, 900 / TwipsPerPixel);

    MnuMain = new QMenu(QStringLiteral("Menu"), this);
    MnuMain->setObjectName(QStringLiteral("MnuMain"));
    // The hidden chat entry sits between two separators, and the user sees both.
    MnuMain->setSeparatorsCollapsible(false);
    // Adds one action with its object name and ties its trigger to the given member command of
    // this window; the action is returned so the caller can keep it in its field.
    auto entry = [this](const char* name, const QString& caption, void (FrmMenu::*command)()) {
        QAction* action = MnuMain->addAction(caption);
        action->setObjectName(QLatin1String(name));
        QObject::connect(action, &QAction::triggered, this, [this, command] { (this->*command)(); });
        return action;
    };
    menugames = entry("menugames", QStringLiteral("Change Buddy"), &FrmMenu::menugames_Click);
    mnuop = entry("mnuop", QStringLiteral("Options"), &FrmMenu::mnuop_Click);
    MnuMain->addSeparator();
    mnucwb = entry("mnucwb", QStringLiteral("Chat with buddy"), &FrmMenu::mnucwb_Click);
    // With the chat entry both hidden and disabled, the menu neither shows nor triggers it, so
    // mnucwb_Click runs only when called directly.
    mnucwb->setVisible(false);
    mnucwb->setEnabled(false);
    MnuMain->addSeparator();
    menucheck = entry("menucheck", QStringLiteral("Check for updates"), &FrmMenu::menucheck_Click);
    mnuabout = entry("mnuabout", QStringLiteral("About"), &FrmMenu::mnuabout_Click);
    MnuMain->addSeparator();
    mnuclose = entry("mnuclose", QStringLiteral("Close"), &FrmMenu::mnuclose_Click);
}

void FrmMenu::connectToRuntime() {
    // The popup goes through load(), so the runtime can show the menu before any menu window
    // exists.
    MdlMain::showContextMenu = [](QPoint at) { popup(at); };
    MdlMain::unloadFrmAbout = [] { FrmAbout::unload(); };
    MdlMain::unloadFrmMenu = [] { unload(); };
    MdlMain::unloadFrmSelect = [] { FrmSelect::unload(); };
    MdlMain::unloadFrmSettings = [] { FrmSettings::unload(); };
}

// QPointer turns null once the window is destroyed, so this also reads false after a deferred
// deletion has completed.
bool FrmMenu::loaded() { return !instance_.isNull(); }

FrmMenu* FrmMenu::load() {
    if (!instance_)
        instance_ = new FrmMenu;
    return instance_;
}

void FrmMenu::unload() {
    // instance_ is cleared first so that any load() from here on builds a new window, and deletion
    // is deferred because unload may run from a command triggered inside MnuMain's exec.
    if (instance_) {
        FrmMenu* menu = instance_;
        instance_ = nullptr;
        menu->MnuMain->close();
        menu->deleteLater();
    }
}

void FrmMenu::popup(const QPoint& at) { load()->MnuMain->exec(at); }

void FrmMenu::menugames_Click() {
    // Only a window that load returns is brought forward; a null result does nothing.
    if (FrmSelect* select = FrmSelect::load())
        select->bringForward();
}

void FrmMenu::mnuop_Click() {
    if (FrmSettings* settings = FrmSettings::load())
        settings->bringForward();
}

void FrmMenu::mnucwb_Click() {
    if (FrmChat* chat = FrmChat::load())
        chat->bringForward();
}

// Maps the runtime's file error numbers to C errno codes so that strerror can give the system's
// wording, for example FileNotFound becomes ENOENT; any other number returns the fallback
// unchanged.
QString systemDescription(int number, const QString& fallback) {
    int code = 0;
    switch (number) {
    case platform::vberr::FileNotFound: code = ENOENT; break;
    case platform::vberr::PermissionDenied: code = EACCES; break;
    case platform::vberr::PathNotFound: code = ENOTDIR; break;
    case platform::vberr::PathFileAccess: code = EISDIR; break;
    case platform::vberr::BadFileName: code = ENAMETOOLONG; break;
    case platform::vberr::DiskFull: code = ENOSPC; break;
    default: return fallback;
    }
    // strerror's text is in the locale's encoding, hence fromLocal8Bit.
    return QString::fromLocal8Bit(std::strerror(code));
}

void FrmMenu::menucheck_Click() {
    // An argument list, not a command line: a folder with spaces stays one path and cannot
    // name another program.
    const std::string program = platform::programFolder() + "/MallowkinUpdate.exe";
    // The updater gets a single argument: a dash, the major number, a dot and the minor number.
    const std::string version = "-" + std::to_string(MK_VERSION_MAJOR) + "." + std::to_string(MK_VERSION_MINOR);
    const QString crlf = QStringLiteral("\r\n");
    try {
        platform::Process::get().start(program, {version});
    } catch (const platform::VbError& error) {
        // The updater is a program of its own that few have: its absence is no fault, and an
        // installed package is updated by the system anyway.
        if (error.number() == platform::vberr::FileNotFound) {
            platform::Dialogs::get().messageBox(
                QStringLiteral("No updater was found: Mallowkin looked for the program ") +
                    QString::fromStdString(program) + QLatin1Char('.') + crlf +
                    QStringLiteral("Updates of an installed package come through the package manager."),
                QStringLiteral("Check for updates"), platform::MessageIcon::Information,
                platform::MessageButtons::Ok);
            return;
        }
        // Any other failure is shown with the system's wording when systemDescription has one, and
        // with the error's own description otherwise.
        platform::Dialogs::get().messageBox(
            QStringLiteral("There has been an error:") + crlf + QStringLiteral("Error: ") +
                systemDescription(error.number(), QString::fromStdString(error.description())) + crlf,
            QStringLiteral("Error"), platform::MessageIcon::None, platform::MessageButtons::Ok);
    }
}

void FrmMenu::mnuabout_Click() {
    FrmAbout* about = FrmAbout::load();
    // Without topAndParent only the colour-key shaping is applied, and it happens before ShowMe
    // shows the window.
    Translucent(about, false);
    about->ShowMe();
}

void FrmMenu::mnuclose_Click() {
    // The buddy window's unload runs the shutdown, which ends the program.
    MdlMain::frmMain().Form_Unload();
}

} // namespace mallowkin
