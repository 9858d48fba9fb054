// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrmAbout.h"

#include "FrmMain.h"
#include "MdlMain.h"

#include "buddywindow/DialogPlace.h"
#include "platform/Dialogs.h"
#include "platform/StartupList.h"
#include "platform/WindowOwner.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace bramblet {

// The parent is the buddy window, which frmMain() loads first if it is not loaded yet; the hints
// give a fixed-size dialog with a title and a close button only.
FrmAbout::FrmAbout()
    : QDialog(&MdlMain::frmMain(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                       Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("About Bramblet"));
    setFixedSize(380, 260);
    setAutoFillBackground(true);
    // With auto-fill on, the dialog paints its own white background, and the labels take the black
    // text colour from it.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);

    Image1 = new QLabel(this);
    Image1->setPixmap(QPixmap(QStringLiteral(":/bramblet/About.png")));
    Image1->setGeometry(8, 8, 100, 100);

    lblTitle = new QLabel(QStringLiteral("Bramblet"), this);
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPointSizeF(15.75);
    titleFont.setBold(true);
    titleFont.setUnderline(true);
    lblTitle->setFont(titleFont);
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setGeometry(110, 12, 260, 32);

    // Left empty here: Form_Load, which frmAbout() calls right after construction, fills in the
    // thanks text.
    lblThanks = new QLabel(this);
    lblThanks->setWordWrap(true);
    lblThanks->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblThanks->setGeometry(120, 52, 250, 110);

    lblCredit1 = new QLabel(QStringLiteral("Bramblet, drawn and voiced by the Mallowkin makers."), this);
    lblCredit2 = new QLabel(QStringLiteral("Hedgehogs are shy: please be gentle with her."), this);
    for (QLabel* credit : {lblCredit1, lblCredit2}) {
        QFont small = credit->font();
        small.setPointSizeF(8.25);
        credit->setFont(small);
    }
    // The credit lines run across the window, above OK.
    lblCredit1->setGeometry(12, 168, 356, 18);
    lblCredit2->setGeometry(12, 188, 356, 18);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setGeometry(290, 218, 78, 28);
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    // The hidden top-level menu "Menu", popped up from the buddy window.
    Menu = new QMenu(QStringLiteral("Menu"), this);
    mnuRun = Menu->addAction(QStringLiteral("Run at startup"));
    mnuActions = Menu->addMenu(QStringLiteral("Actions"));
    mnuGames = mnuActions->addMenu(QStringLiteral("Games"));
    mnuCursorGame = mnuGames->addAction(QStringLiteral("Cursor Game"));
    // Shown greyed out; no handler is connected to it below.
    mnuCursorGame->setEnabled(false);
    mnuCommands = mnuActions->addMenu(QStringLiteral("Commands"));
    mnuSleep = mnuCommands->addAction(QStringLiteral("Sleep"));
    mnuOptions = Menu->addMenu(QStringLiteral("Options"));
    mnuFloatMenu = mnuOptions->addMenu(QStringLiteral("Float"));
    // These starting captions and marks are replaced by showWhatIsOn just below.
    mnuFloat = mnuFloatMenu->addAction(QStringLiteral("Off"));
    mnuFloat->setCheckable(true);
    mnuFloat->setChecked(false);
    mnuChimeMenu = mnuOptions->addMenu(QStringLiteral("Chime on hour"));
    mnuChime = mnuChimeMenu->addAction(QStringLiteral("On"));
    mnuChime->setCheckable(true);
    mnuChime->setChecked(true);
    mnuHide = mnuOptions->addAction(QStringLiteral("Hide"));
    Menu->addSeparator();
    mnuAbout = Menu->addAction(QStringLiteral("About"));
    Menu->addSeparator();
    mnuClose = Menu->addAction(QStringLiteral("Close"));

    // Runs once the items exist and before any handler is connected, reading the float timer and
    // the Asleep and ChimeOn flags as they stand now.
    showWhatIsOn();

    // Float and Chime are the checkable items, so onClick restores their mark before their
    // handlers run.
    onClick(mnuRun, &FrmAbout::mnuRun_Click);
    onClick(mnuSleep, &FrmAbout::mnuSleep_Click);
    onClick(mnuFloat, &FrmAbout::mnuFloat_Click);
    onClick(mnuChime, &FrmAbout::mnuChime_Click);
    onClick(mnuHide, &FrmAbout::mnuHide_Click);
    onClick(mnuAbout, &FrmAbout::mnuAbout_Click);
    onClick(mnuClose, &FrmAbout::mnuClose_Click);
}

FrmAbout::~FrmAbout() = default;

void FrmAbout::showWhatIsOn() {
    // The window, and its menu with it, is loaded again after each close: the items start from
    // the behaviours as they are, not from the first captions.
    const bool floating = MdlMain::frmMain().Tmr_Float.enabled();
    mnuFloat->setText(floating ? QStringLiteral("On") : QStringLiteral("Off"));
    mnuFloat->setChecked(floating);
    mnuChime->setText(MdlMain::ChimeOn ? QStringLiteral("On") : QStringLiteral("Off"));
    mnuChime->setChecked(MdlMain::ChimeOn);
    mnuSleep->setText(MdlMain::Asleep ? QStringLiteral("Wakeup") : QStringLiteral("Sleep"));
}

// Qt flips a checkable item's mark before triggered fires, and the lambda flips it back. Example:
// Chime is marked and clicked, Qt clears the mark, the lambda marks it again, mnuChime_Click reads
// true, so on is false and the chime goes off.
void FrmAbout::onClick(QAction* item, void (FrmAbout::*handler)()) {
    connect(item, &QAction::triggered, this, [this, item, handler] {
        if (item->isCheckable())
            item->setChecked(!item->isChecked());
        (this->*handler)();
    });
}

void FrmAbout::Form_Load() {
    lblThanks->setText(QStringLiteral("Thanks to:\nPip Thornbury\nHazel Quillon\nMoss Fernsby\n"
                                      "For your support and helping me learn all I know."));
}

void FrmAbout::mnuRun_Click() {
    // The desktop's autostart entry, pointing at this very program file.
    if (!platform::StartupList::get().write(MdlMain::AppName, MdlMain::programPath())) {
        // A failed write is only reported; the item carries no mark to undo.
        platform::Dialogs::get().messageBox(
            QStringLiteral("Bramblet could not be added to the programs that start when you log in."),
            QStringLiteral("Bramblet"), platform::MessageIcon::Exclamation, platform::MessageButtons::Ok);
    }
}

void FrmAbout::mnuSleep_Click() {
    // The direction is chosen from the caption, not from Asleep; GetTime also calls this handler
    // whenever its word is Night.
    if (mnuSleep->text() == QLatin1String("Sleep")) {
        mnuSleep->setText(QStringLiteral("Wakeup"));
        // Active(0) shows the sleep picture, stops the tagged timers and sets Asleep.
        MdlMain::Active(0);
    } else {
        mnuSleep->setText(QStringLiteral("Sleep"));
        MdlMain::Active(1);
    }
}

void FrmAbout::mnuFloat_Click() {
    // isChecked still holds the mark from before the click, so the new state is its opposite.
    const bool on = !mnuFloat->isChecked();
    MdlMain::ApplyFloat(on);
    mnuFloat->setText(on ? QStringLiteral("On") : QStringLiteral("Off"));
    mnuFloat->setChecked(on);
}

void FrmAbout::mnuChime_Click() {
    const bool on = !mnuChime->isChecked();
    MdlMain::ApplyChime(on);
    mnuChime->setText(on ? QStringLiteral("On") : QStringLiteral("Off"));
    mnuChime->setChecked(on);
}

void FrmAbout::mnuHide_Click() {
    // Only hides the buddy window; a left double click on the tray icon shows it again through
    // Form_MouseMove.
    MdlMain::frmMain().hide();
}

void FrmAbout::mnuAbout_Click() {
    // On the monitor where Bramblet stands.
    move(buddywindow::dialogPlace(&MdlMain::frmMain(), size()));
    // Kept above Bramblet, who stays on top and may sit on the OK button, also after she was
    // hidden and shown again.
    if (!isVisible())
        platform::tieToStayOnTopWindow(this);
    show();
    raise();
    activateWindow();
}

void FrmAbout::mnuClose_Click() {
    // Ends the whole program, not just this window; a second call does nothing.
    MdlMain::CloseBuddy();
}

void FrmAbout::cmdOK_Click() {
    // unloadFrmAbout hides this window, deletes it later and clears its pointer, so the next
    // frmAbout() builds the window and its menu anew.
    MdlMain::unloadFrmAbout();
}

void FrmAbout::done(int result) {
    // OK, Escape and the title bar's close button all unload the window.
    QDialog::done(result);
    // Runs after the base class has hidden the dialog; because the deletion is deferred, this
    // object still exists while these calls return.
    cmdOK_Click();
}

} // namespace bramblet
