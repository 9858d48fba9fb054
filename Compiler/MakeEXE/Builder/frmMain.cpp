// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmMain.h"

#include "BuilderIcons.h"
#include "BuilderSettings.h"
#include "DescriptionPanel.h"
#include "FileExists.h"
#include "FileNames.h"
#include "FrmAbout.h"
#include "Twips.h"
#include "chameleonButton.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using builder::IconSize;
using builder::px;
using builder::StatusIcon;

namespace {

// Window size in pixels. The design's outer size is 8160 x 4845 twips; here the frame is the
// window manager's, so that size is kept for the inside, less the width a fixed border took.
constexpr int ClientWidth = 8160 / builder::TwipsPerPixel - 8;
// 4845 / 15 gives 323 pixels, and the width above gives 8160 / 15 - 8 = 536.
constexpr int ClientHeight = 4845 / builder::TwipsPerPixel;
// 300 / 15 gives 20 pixels; the bar gets two more for its frame.
constexpr int StatusHeight = 300 / builder::TwipsPerPixel;

// The preview's background; the "No Picture Available" label uses the same colour, so only its
// text stands out.
const QColor PreviewGreen(0, 255, 0);

} // namespace

// The order matters: buildControls makes the widgets that the slot view, the preview and the
// status panel are built on. project_ holds references to tree_, exe_, the view, the preview and
// the status panel, so all of them come first. The menu needs project_->recent(), and the compile
// flow's busy callback needs the menu and the compile button.
frmMain::frmMain(QWidget* parent)
    : QWidget(parent), exe_(std::make_unique<clsEXE>()), tree_(builder::SlotTree::standard()) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowIcon(builder::appIcon());
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);

    buildControls();
    slotView_ = std::make_unique<builder::SlotTreeView>(TreeView1);
    preview_ = std::make_unique<builder::PreviewPane>(tree_, Text1, Picture2, Label1, Play,
                                                      builder::PreviewPane::Captions{Label2, Label3});
    project_ = std::make_unique<builder::ProjectCommands>(tree_, *exe_, *slotView_, *preview_, *status_);
    // The preview reports only a new label place, so it is put into a copy of the current
    // description choices and the whole set goes through the project commands, as a choice from
    // the description panel does.
    preview_->onLabelPlaced([this](builder::LabelPlace place) {
        builder::DescriptionChoices choices = tree_.description;
        choices.label = place;
        project_->setDescription(choices);
    });
    buildMenu();
    // The designed size below the menu bar to start with; the window grows and maximises, and the
    // tree and the preview take the room.
    resize(ClientWidth, ClientHeight + menu_->bar()->sizeHint().height());
    // While a compile runs, both ways of starting one (the button and the menu command) are turned
    // off, and they come back when it ends.
    compile_ = std::make_unique<builder::CompileFlow>(tree_, *exe_, *slotView_, *project_, *status_,
                                                      [this](bool busy) {
                                                          compileButton_->setEnabled(!busy);
                                                          menu_->compileAction()->setEnabled(!busy);
                                                      });
    // The title follows the project's file name and modified mark after every change.
    project_->onChange([this] { showTitle(); });
    showTitle();
    // This comes after the designed size is set, so whatever it restores is applied last.
    builder::restoreWindowPlace(*this);
    // The items come last: selecting one reaches the parts above.
    slotView_->load(tree_);
    // The filter on the whole application sees every object's events, and eventFilter needs that
    // to catch key events on their way to the window.
    qApp->installEventFilter(this);
    status_->refresh();
    // The keyboard starts in the tree, where the work is.
    TreeView1->setFocus();
}

// The application-wide filter has to be removed here, so that qApp never calls eventFilter on a
// window that is being destroyed.
frmMain::~frmMain() {
    qApp->removeEventFilter(this);
}

// Tool buttons sit on Picture1 without a layout, each 255 twips square (17 pixels) and centred in
// its height. Picture1 is 345 twips, which is 23 pixels, so each button's top is (23 - 17) / 2 =
// 3. Picture1's height must be fixed before the first button is made.
chameleonButton* frmMain::toolButton(const QIcon& icon, const QString& name, int leftTwips) {
    auto* b = new chameleonButton(icon, name, Picture1);
    b->setObjectName(name);
    b->setGeometry(px(leftTwips), (Picture1->height() - px(255)) / 2, px(255), px(255));
    b->setIconSize(QSize(IconSize - 2, IconSize - 2));
    return b;
}

void frmMain::buildMenu() {
    builder::BuilderMenuBar::Commands commands;
    commands.newProject = [this] { NewClick(); };
    commands.open = [this] { OpenClick(); };
    commands.openRecent = [this](const QString& path) { project_->openRecent(path); };
    commands.openSample = [this] { project_->openSample(); };
    commands.save = [this] { SaveClick(); };
    commands.saveAs = [this] { SaveAsClick(); };
    commands.description = [this] { DescriptionClick(); };
    commands.compile = [this] { CompileClick(); };
    commands.quit = [this] { close(); };
    commands.about = [this] { AboutClick(); };
    menu_ = std::make_unique<builder::BuilderMenuBar>(this, project_->recent(), std::move(commands));
    layout()->setMenuBar(menu_->bar());
}

// "[*]" is Qt's placeholder for the modified mark, so the title reads "NAME — Builder" with "*"
// added after NAME while there are unsaved changes. completeBaseName drops only the last suffix,
// so "a.b.proj" shows as "a.b".
void frmMain::showTitle() {
    const std::string& file = project_->file();
    QString name =
        file.empty() ? QStringLiteral("Untitled") : QFileInfo(builder::display(file)).completeBaseName();
    // A name of the user's may hold the mark's own placeholder; doubled, it shows as written.
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(name + QStringLiteral("[*] \u2014 Builder"));
    setWindowModified(project_->modified());
}

void frmMain::buildControls() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFixedHeight(px(345));
    Picture1->setFrameShape(QFrame::NoFrame);
    // The lefts 60, 360, 660, 960 and 1260 twips give 4, 24, 44, 64 and 84 pixels, which leaves 3
    // pixels between the 17-pixel buttons.
    connect(toolButton(builder::newIcon(), QStringLiteral("New"), 60), &chameleonButton::Click, this,
            &frmMain::NewClick);
    connect(toolButton(builder::saveIcon(), QStringLiteral("Save"), 360), &chameleonButton::Click, this,
            &frmMain::SaveClick);
    connect(toolButton(builder::openIcon(), QStringLiteral("Open"), 660), &chameleonButton::Click, this,
            &frmMain::OpenClick);
    compileButton_ = toolButton(builder::compileIcon(), QStringLiteral("Compile"), 960);
    connect(compileButton_, &chameleonButton::Click, this, &frmMain::CompileClick);
    connect(toolButton(builder::aboutIcon(), QStringLiteral("About"), 1260), &chameleonButton::Click, this,
            &frmMain::AboutClick);
    column->addWidget(Picture1);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    column->addWidget(line);

    auto* body = new QGridLayout;
    // 120 twips is 8 pixels (6 at the top) and 60 twips is 4 pixels.
    body->setContentsMargins(px(120), px(120) - 2, px(120), px(60));
    body->setHorizontalSpacing(px(75));
    body->setVerticalSpacing(2);
    column->addLayout(body, 1);

    auto* label4 = new QLabel(QStringLiteral("Images and sounds:"), this);
    label4->setObjectName(QStringLiteral("Label4"));
    body->addWidget(label4, 0, 0);
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    TreeView1->setIndentation(16);
    TreeView1->setMinimumWidth(px(2000));
    // The tree fills column 0 over rows 1 to 4; the right side holds the path in row 1, the Play
    // row in row 2 and the picture in rows 3 and 4.
    body->addWidget(TreeView1, 1, 0, 4, 1);
    // Selecting a node by mouse or keyboard shows it; clicking the shown node again reloads it.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { NodeClick(indexOf(current)); });
    connect(TreeView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* clicked) { NodeClick(indexOf(clicked)); });

    Label2 = new QLabel(QStringLiteral("Picture path:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    body->addWidget(Label2, 0, 1, 1, 2);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFixedHeight(px(285));
    // The box shows the selected slot's file; a slot gets a file through Browse only, so
    // typing here would be silently lost.
    Text1->setReadOnly(true);
    body->addWidget(Text1, 1, 1);
    auto* browse = new chameleonButton(builder::browseIcon(), QStringLiteral("Browse"), this);
    browse->setObjectName(QStringLiteral("Browse"));
    browse->setFixedSize(px(255), px(255));
    browse->setIconSize(QSize(IconSize - 2, IconSize - 2));
    connect(browse, &chameleonButton::Click, this, &frmMain::BrowseClick);
    body->addWidget(browse, 1, 2);

    auto* pictureRow = new QHBoxLayout;
    Label3 = new QLabel(QStringLiteral("Picture:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    pictureRow->addWidget(Label3);
    pictureRow->addStretch(1);
    // Plays the set the selected slot belongs to, as the buddy will.
    Play = new QPushButton(QStringLiteral("&Play"), this);
    Play->setObjectName(QStringLiteral("Play"));
    Play->setToolTip(QStringLiteral("Play the frames of this slot's set with the buddy's timing"));
    Play->setEnabled(false);
    connect(Play, &QPushButton::clicked, this, &frmMain::PlayClick);
    pictureRow->addWidget(Play);
    body->addLayout(pictureRow, 2, 1, 1, 2);

    Picture2 = new QLabel(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setMinimumSize(px(2715), px(2400));
    Picture2->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    Picture2->setAlignment(Qt::AlignCenter);
    Picture2->setFrameShape(QFrame::StyledPanel);
    Picture2->setFrameShadow(QFrame::Sunken);
    Picture2->setAutoFillBackground(true);
    QPalette green = Picture2->palette();
    green.setColor(QPalette::Window, PreviewGreen);
    Picture2->setPalette(green);
    // Each resize of Picture2 reaches eventFilter, which has the preview place its message label
    // again.
    Picture2->installEventFilter(this);
    body->addWidget(Picture2, 3, 1, 2, 2);
    // Spare width is shared 3075 to 4215 (about 42 to 58 parts of 100) between the tree and the
    // picture; the Browse column gets none.
    body->setColumnStretch(0, 3075);
    body->setColumnStretch(1, 4215);
    // Only row 3 stretches, so the picture takes any extra height.
    body->setRowStretch(3, 1);

    // The message label is a child of Picture2 with no layout, placed by the preview and hidden
    // until the preview shows it.
    Label1 = new QLabel(QStringLiteral("No Picture Available"), Picture2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setAutoFillBackground(true);
    Label1->setPalette(green);
    Label1->hide();

    auto* statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("StatusBar1"));
    // 20 pixels for the bar plus 2.
    statusBar->setFixedHeight(StatusHeight + 2);
    column->addWidget(statusBar);
    status_ = std::make_unique<builder::StatusPanel>(statusBar);
    status_->set(builder::msg::Done, StatusIcon::None);
}

// The Qt path is made native before it is checked.
bool frmMain::FileExists(const QString& path) const {
    return builder::FileExists(builder::native(path));
}

// An index below 1 comes from an item that is not a slot's, such as a null current item, and is
// ignored.
void frmMain::NodeClick(int index) {
    if (index < 1)
        return;
    preview_->show(index);
}

// Refusing the save question keeps the window open. Playback is stopped before the window's place
// is saved and the close goes ahead.
void frmMain::closeEvent(QCloseEvent* event) {
    if (!project_->askToSave()) {
        event->ignore();
        return;
    }
    preview_->stop();
    builder::saveWindowPlace(*this);
    event->accept();
}

// On Cancel the description is left as it was; previewSlot() is 0 when no slot is shown.
void frmMain::DescriptionClick() {
    builder::DescriptionPanel panel(tree_.description, this);
    if (panel.exec() != QDialog::Accepted)
        return;
    project_->setDescription(panel.choices());
    // The label may be back in the middle.
    if (previewSlot())
        preview_->show(previewSlot());
}

void frmMain::AboutClick() {
    FrmAbout about(this);
    about.exec();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Picture2 && event->type() == QEvent::Resize)
        preview_->placeMessage();
    // The marks' text colours are chosen for the tree's base, light or dark.
    if (watched == TreeView1 && event->type() == QEvent::PaletteChange && slotView_)
        slotView_->refresh();
    // Every key event of the program reaches its window first, and only once there, whichever
    // widget then takes it.
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (key && watched->isWindowType()) {
        const auto* k = static_cast<QKeyEvent*>(event);
        // Insert toggles only on a real press, not on auto-repeat, so holding the key down flips
        // the mode once. A press or release of a lock key only makes the panel read the keyboard
        // again.
        if (event->type() == QEvent::KeyPress && k->key() == Qt::Key_Insert && !k->isAutoRepeat()) {
            status_->toggleInsertMode();
        } else if (k->key() == Qt::Key_CapsLock || k->key() == Qt::Key_NumLock) {
            status_->refresh();
        }
    }
    // The base result is returned, so no event is held back here; keys still reach their widgets.
    return QWidget::eventFilter(watched, event);
}

// ActivationChange comes both when the window gets the focus and when it loses it; isActiveWindow
// keeps only the first.
void frmMain::changeEvent(QEvent* event) {
    // The lock keys may have changed while another window had the keyboard, and the slots'
    // files may have come or gone.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        status_->refresh();
        slotView_->refresh();
    }
    QWidget::changeEvent(event);
}
