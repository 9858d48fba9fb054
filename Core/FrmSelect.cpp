// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrmSelect.h"

#include "FrmAbout.h"
#include "FrmMain.h"
#include "FrmMenu.h"
#include "FrmSettings.h"
#include "MdlMain.h"

#include "chameleonButton.h"
#include "platform/Dialogs.h"
#include "platform/NativePath.h"
#include "platform/ProgramFolders.h"
#include "platform/SettingsStore.h"
#include "platform/Timer.h"
#include "platform/VbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QListWidget>
#include <QStyledItemDelegate>

#include <algorithm>
#include <exception>

namespace mallowkin {

namespace {
QString CRLF() {
    return QStringLiteral("\r\n");
}

void message(const QString& text) {
    platform::Dialogs::get().messageBox(text, MdlMain::AppName, platform::MessageIcon::None,
                                        platform::MessageButtons::Ok);
}

// Draws the focus frame only on a selected entry: an entry that is current but not chosen (after
// Ctrl and an arrow key, or Ctrl and a click that unselects it) looks like every other.
class ChosenFrameOnly : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!(option->state & QStyle::State_Selected))
            option->state &= ~QStyle::State_HasFocus;
    }
};

// The file list. An entry looks chosen only when it is: taking the focus by the keyboard does
// not make the first entry the current one, whose focus frame would pass for a choice that Apply
// does not see. Arrow keys then start at the first entry and select it.
class FileListBox : public QListWidget {
public:
    explicit FileListBox(QWidget* parent) : QListWidget(parent) {
        setItemDelegate(new ChosenFrameOnly(this));
    }

protected:
    void focusInEvent(QFocusEvent* event) override {
        QListWidget::focusInEvent(event);
        const QListWidgetItem* current = currentItem();
        if (current && !current->isSelected())
            selectionModel()->clearCurrentIndex();
    }
};

// The command line the program was started with, as Startup reads it.
QString commandLine() {
    if (!QCoreApplication::instance())
        return {};
    QStringList words = QCoreApplication::arguments();
    if (!words.isEmpty())
        words.removeFirst();
    return words.join(QLatin1Char(' '));
}
} // namespace

FrmSelect::FrmSelect()
    : SkinnedForm(QStringLiteral("Select a buddy"), 5460, 3240,
                  QStringLiteral(":/mallowkin/skins/Select.png")) {
    setObjectName(QStringLiteral("FrmSelect"));

    File1 = new FileListBox(this);
    File1->setGeometry(twipsRect(600, 750, 1695, 2235));
    File1->setFrameShape(QFrame::NoFrame);
    File1->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette pal = File1->palette();
    pal.setColor(QPalette::Base, QColor(0x00, 0x00, 0xC0)); // &HC00000
    pal.setColor(QPalette::Text, Qt::white);
    pal.setColor(QPalette::Highlight, QColor(0xF0, 0xA0, 0x30));
    pal.setColor(QPalette::HighlightedText, Qt::black);
    File1->setPalette(pal);
    File1->setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25));

    Label1 = addLabel(this, QString(), 2370, 810, 2805, 1815);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    chameleonButton1 = addButton(this, QStringLiteral("&Apply"), 2580, 2700, 1185, 285);
    chameleonButton2 = addButton(this, QStringLiteral("&Cancel"), 3960, 2700, 1215, 285);
    QObject::connect(chameleonButton1, &chameleonButton::Click, this, [this] { Apply(); });
    QObject::connect(chameleonButton2, &chameleonButton::Click, this, [this] { unloadNow(); });
    setKeyButtons(chameleonButton1, chameleonButton2);
    closeSpot = addCloseSpot(600, 300);
    centreOnScreen();
}

void FrmSelect::fillFileList(const std::vector<std::string>& folders) {
    // The modules of every Buddies folder (the user's and the installed ones) as one list: a name
    // in both is one buddy, the user's, which is the one that starts.
    QStringList names;
    bool anyFolder = false;
    for (const std::string& folder : folders) {
        const QDir dir(QString::fromStdString(folder));
        if (!dir.exists() || !dir.isReadable())
            continue;
        anyFolder = true;
        // Plain files only (no hidden ones).
        names += dir.entryList({QStringLiteral("*.exe")}, QDir::Files | QDir::Readable);
    }
    if (!anyFolder)
        throw platform::VbError::standard(platform::vberr::PathNotFound);
    names.removeDuplicates();
    // Sorted without regard to letter case.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    File1->clear();
    File1->addItems(names);
    File1->setCurrentRow(-1);
    File1->clearSelection();
}

void FrmSelect::Form_Load() {
    Translucent(this, false);
    try {
        fillFileList(platform::buddyModuleFolders());
        Label1->setText(QStringLiteral("To change buddies, follow these three steps:") + CRLF() +
                        QStringLiteral("1. Select a new buddy") + CRLF() +
                        QStringLiteral("2. Press \"Apply\""));
    } catch (...) {
        message(QStringLiteral(
                    "An error has occured, please make sure that you have a folder called \"Buddies\" in ") +
                QString::fromStdString(platform::programFolder()));
        unloadNow();
    }
}

QString FrmSelect::selectedName() const {
    const QListWidgetItem* item = File1->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void FrmSelect::Apply() {
    const QString name = selectedName();
    if (name.isEmpty()) {
        message(QStringLiteral("Please select a buddy before pressing apply"));
        return;
    }
    // The previous buddy stays, named in the message.
    auto couldNotStart = [&](const std::string& cause) {
        const QString previous = platform::SettingsStore::get().read(
            MdlMain::AppName, QStringLiteral("File"), QStringLiteral("EXEname"), MdlMain::DefaultBuddy);
        message(name + QStringLiteral(" could not be started as a buddy:") + CRLF() +
                QString::fromStdString(cause) + CRLF() + CRLF() + previous +
                QStringLiteral(" stays your buddy."));
    };
    // A module that would fail to unpack is refused while everything is as it was: the running
    // buddy and this window stay, and nothing is stored.
    try {
        MdlMain::CheckBuddyModule(name);
    } catch (const std::exception& e) {
        couldNotStart(e.what());
        return;
    }
    // The running buddy's asset tree is replaced underneath its window until the new buddy runs
    // or the old one is back: none of its timers may show a picture meanwhile.
    const platform::TimerSuspension quiet;
    message(QStringLiteral("New buddy applied, Mallowkin will now restart"));
    unloadNow();
    FrmAbout::unload();
    FrmMenu::unload();
    FrmSettings::unload();
    try {
        MdlMain::StartupWith(commandLine(), name);
    } catch (const std::exception& e) {
        // Nothing was stored: the buddy from before is started again, from its own module.
        couldNotStart(e.what());
        MdlMain::Startup(commandLine());
    }
}

} // namespace mallowkin
