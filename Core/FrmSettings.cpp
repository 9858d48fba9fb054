// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrmSettings.h"

#include "Conversions.h"
#include "FrmMain.h"
#include "MdlMain.h"
#include "NightHours.h"
#include "StoredSettings.h"

#include "SComboBox.h"
#include "XPButton.h"
#include "buddywindow/KeyColourShape.h"
#include "chameleonButton.h"
#include "platform/Dialogs.h"
#include "platform/NativePath.h"
#include "platform/SettingsStore.h"
#include "platform/StartupList.h"
#include "platform/VbError.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

#include <algorithm>

namespace mallowkin {

namespace {

const QString StartupName = QStringLiteral("Mallowkin");
const QColor FaceColour(0xEC, 0xEC, 0xE6);       // &HE6ECEC
const QColor ListColour(0xC0, 0xC0, 0xFF);       // &HFFC0C0
const QColor ListBorderColour(0x80, 0x80, 0x80); // &H808080

QString setting(const QString& section, const QString& key, const QString& fallback) {
    return platform::SettingsStore::get().read(MdlMain::AppName, section, key, fallback);
}

// A save that fails is reported at once, naming the settings file.
void saveSetting(const QString& section, const QString& key, const QString& value) {
    reportingErrors(QStringLiteral("SaveSetting"),
                    [&] { platform::SettingsStore::get().write(MdlMain::AppName, section, key, value); });
}

// One step of the load: a failure abandons only this step.
template <class Step> void guarded(Step step) {
    try {
        step();
    } catch (...) {
    }
}

// A page: a borderless picture box showing the page picture.
class PicturePage : public QWidget {
public:
    explicit PicturePage(QWidget* parent)
        : QWidget(parent), picture_(QStringLiteral(":/mallowkin/skins/SettingsPage.png")) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const qreal ratio = devicePixelRatioF();
        if (ratio == 1.0)
            p.drawPixmap(0, 0, picture_);
        else
            p.drawImage(0, 0, buddywindow::deviceImage(picture_.toImage(), ratio));
    }

private:
    QPixmap picture_;
};

} // namespace

// Builds every control at its design place in twips. The pages sit at left 6300, which is past the
// 5985-twip width that Form_Load gives the window, so none shows until ShowPage moves one into
// place.
FrmSettings::FrmSettings()
    : SkinnedForm(QStringLiteral("Mallowkin Settings"), 11505, 7140,
                  QStringLiteral(":/mallowkin/skins/Settings.png")) {
    setObjectName(QStringLiteral("FrmSettings"));

    // Pages lie outside the visible part of the window until one is shown.
    PicGeneral = makePage(QStringLiteral("PicGeneral"), 6300, 300);
    PicSound = makePage(QStringLiteral("PicSound"), 6300, 2100);
    PicDock = makePage(QStringLiteral("PicDock"), 6300, 3900);
    PicExtra = makePage(QStringLiteral("PicExtra"), 6300, 5400);

    // Each tab reaches 375 twips into the next one: 510+1425=1935 against 1560, 1560+1695=3255
    // against 2880, and 2880+1545=4425 against 4050. ShowPage measures these overlaps to stack the
    // tabs and to set their caption margins.
    XPButton1 = addTab(QStringLiteral("General"), 510, 1425, XPButton::RoundLeft, PicGeneral);
    XPButton2 = addTab(QStringLiteral("Sound"), 1560, 1695, XPButton::Square, PicSound);
    XPButton3 = addTab(QStringLiteral("Docking"), 2880, 1545, XPButton::Square, PicDock);
    XPButton4 = addTab(QStringLiteral("Events"), 4050, 1575, XPButton::RoundRight, PicExtra);

    // Apply only hands the controls to the appliers and leaves the window open; Close unloads it.
    chameleonButton1 = addButton(this, QStringLiteral("&Apply"), 570, 3120, 1365, 255);
    chameleonButton2 = addButton(this, QStringLiteral("&Close"), 4320, 3120, 1275, 255);
    QObject::connect(chameleonButton1, &chameleonButton::Click, this, [this] { Apply(); });
    QObject::connect(chameleonButton2, &chameleonButton::Click, this, [this] { unloadNow(); });
    setKeyButtons(chameleonButton1, chameleonButton2);
    closeSpot = addCloseSpot(600, 300);

    addLabel(PicGeneral, QStringLiteral("General"), 60, 30, 2000, 240, true);
    // Check1 is filled by Form_Load but kept disabled, and Apply never reads it.
    Check1 = addCheck(PicGeneral, QStringLiteral("Check for updates automaticly"), 60, 420);
    Check1->setEnabled(false);
    Check2 = addCheck(PicGeneral, QStringLiteral("&Run at startup"), 60, 690);
    Check3 = addCheck(PicGeneral, QStringLiteral("&Float"), 60, 960);
    Check4 = addCheck(PicGeneral, QStringLiteral("Fl&y-in enterance"), 60, 1230);

    addLabel(PicSound, QStringLiteral("Sound"), 60, 60, 2000, 240, true);
    Check5 = addCheck(PicSound, QStringLiteral("&Use sound"), 120, 330);
    addLabel(PicSound, QStringLiteral("On hour"), 60, 630, 2000, 240, true);
    Option1 = addOption(PicSound, QStringLiteral("C&hime"), 390, 900);
    Option2 = addOption(PicSound, QStringLiteral("Custom..."), 1260, 900);
    Option2->setEnabled(false); // its caption with it
    // The text box and the "..." button below it start disabled, and no handler is connected to
    // chameleonButton3.
    Text1 = new QLineEdit(PicSound);
    Text1->setGeometry(twipsRect(60, 1260, 2535, 285));
    Text1->setEnabled(false);
    chameleonButton3 = addButton(PicSound, QStringLiteral("..."), 2700, 1290, 375, 255);
    chameleonButton3->setEnabled(false);

    addLabel(PicDock, QStringLiteral("Docking"), 60, 30, 2000, 240, true);
    Option3 = addOption(PicDock, QStringLiteral("&Do not dock"), 90, 360);
    Option4 = addOption(PicDock, QStringLiteral("Dock &to active window"), 90, 660);
    Check6 = addCheck(PicDock, QStringLiteral("Sit"), 630, 930);
    // This tick only holds until Form_Load overwrites it from Dock/Sit. Apply never reads the box.
    setCheckValue(Check6, 1);
    Check6->setEnabled(false);

    addLabel(PicExtra, QStringLiteral("Events"), 60, 30, 2000, 240, true);
    // Each list's caption ends just left of it.
    QLabel* sleepCaption = addLabel(PicExtra, QStringLiteral("&Sleep time"), 60, 345, 855, 240, false,
                                    Qt::AlignRight | Qt::AlignVCenter);
    QLabel* wakeCaption = addLabel(PicExtra, QStringLiteral("&Wakeup time"), 1935, 345, 1050, 240, false,
                                   Qt::AlignRight | Qt::AlignVCenter);
    // The loop goes through the members' addresses so that both lists are created and styled by
    // the same lines.
    for (SComboBox** combo : {&Combo1, &Combo2}) {
        *combo = new SComboBox(PicExtra);
        (*combo)->setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25));
        (*combo)->setColors(ListColour, ListColour, ListBorderColour);
    }
    // Each list starts 45 twips right of its caption's right edge: 60+855=915 against 960, and
    // 1935+1050=2985 against 3030.
    Combo1->setGeometry(twipsRect(960, 300, 915, 315));
    Combo2->setGeometry(twipsRect(3030, 300, 915, 315));
    tieCaption(sleepCaption, Combo1);
    tieCaption(wakeCaption, Combo2);
    Check7 = addCheck(PicExtra, QStringLiteral("Enable &garden"), 120, 750);
    Check8 = addCheck(PicExtra, QStringLiteral("Enable window &monitoring"), 120, 1110);
}

// Every page is 4335 by 1650 twips and shows the same page picture.
QWidget* FrmSettings::makePage(const QString& name, int designLeft, int designTop) {
    auto* page = new PicturePage(this);
    page->setObjectName(name);
    page->setGeometry(twipsRect(designLeft, designTop, 4335, 1650));
    dragBy(page);
    return page;
}

// Gives a 195-twip square box, with its caption 255 twips to the right and 15 twips higher.
QCheckBox* FrmSettings::addCheck(QWidget* page, const QString& text, int left, int top) {
    // The text read out and the label's name are the caption without its mnemonic mark.
    const QString plain = QString(text).remove(QLatin1Char('&'));
    auto* box = new QCheckBox(page);
    box->setGeometry(twipsRect(left, top, 195, 195));
    box->setAccessibleName(plain);
    // The text's label ends at the page's edge at the latest.
    const int width = std::min(3600, 4335 - (left + 255));
    QLabel* caption = addLabel(page, text, left + 255, top - 15, width, 240);
    // For example, "&Run at startup" names its label "Run at startup".
    caption->setObjectName(plain);
    tieCaption(caption, box);
    return box;
}

// Lays out like addCheck, but the caption always gets a fixed 2400-twip width without the
// page-edge clamp.
QRadioButton* FrmSettings::addOption(QWidget* page, const QString& text, int left, int top) {
    const QString plain = QString(text).remove(QLatin1Char('&'));
    auto* option = new QRadioButton(page);
    option->setGeometry(twipsRect(left, top, 195, 195));
    option->setAccessibleName(plain);
    QLabel* caption = addLabel(page, text, left + 255, top - 15, 2400, 240);
    caption->setObjectName(plain);
    tieCaption(caption, option);
    return option;
}

// The int shape is cast straight to XPButton::Shape. Every tab sits at top 720 and is 345 twips
// high.
XPButton* FrmSettings::addTab(const QString& caption, int left, int width, int shape, QWidget* page) {
    auto* tab = new XPButton(this);
    tab->setCaption(caption);
    tab->setShape(static_cast<XPButton::Shape>(shape));
    tab->setFaceColor(FaceColour);
    tab->setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25));
    tab->setGeometry(twipsRect(left, 720, width, 345));
    // Any button, any modifier: the tab acts as soon as it is pressed.
    QObject::connect(tab, &XPButton::MouseDown, this, [this, page] { ShowPage(page); });
    return tab;
}

int FrmSettings::checkValue(const QCheckBox* box) {
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

void FrmSettings::setCheckValue(QCheckBox* box, int value) {
    // Any value other than 1 or 2, for example 0, 5 or -1, leaves the box unticked.
    box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

// Without a QCoreApplication instance the file name falls back to "Mallowkin". Either way the name
// is appended to the program folder with a "/".
QString FrmSettings::runningProgramPath() {
    // The entry names the program file that is running now, so that it really starts it.
    const QString file = QCoreApplication::instance()
                             ? QFileInfo(QCoreApplication::applicationFilePath()).fileName()
                             : QStringLiteral("Mallowkin");
    return QString::fromStdString(platform::programFolder()) + QLatin1Char('/') + file;
}

// The runtime flag changes first. A failed save then ends the program through saveSetting's
// report.
void FrmSettings::ApplyWindowMon(bool on) {
    MdlMain::WindowMonOn = on;
    saveSetting(QStringLiteral("Misc"), QStringLiteral("WindowMon"), boolText(on));
}

void FrmSettings::ApplyGarden(bool on) {
    MdlMain::GardenOn = on;
    saveSetting(QStringLiteral("Misc"), QStringLiteral("GardenEnabled"), boolText(on));
}

// Every step runs in its own guarded call, so a throwing step leaves its control as it was and the
// remaining steps still run. The True and False texts are the fallbacks when a key is missing:
// Chime, Flyin and Sit default to ticked, and the rest default to clear.
void FrmSettings::Form_Load() {
    const QString True = QStringLiteral("True"), False = QStringLiteral("False");
    guarded([this] { Translucent(this, false); });
    guarded([this] {
        setSizeTwips(5985, 3795);
        centreOnScreen();
    });
    guarded([this] { ShowPage(PicGeneral); });
    guarded([&] { Option1->setChecked(storedBool("Sound", "Chime", True)); });
    // Both radio buttons share PicDock and Qt makes them exclusive by default. When both flags are
    // set, Option4, set last, is the one left checked; when neither is set, neither is.
    guarded([this] {
        if (MdlMain::DockFree)
            Option3->setChecked(true);
        if (MdlMain::DockActive)
            Option4->setChecked(true);
    });
    guarded([&] { setCheckValue(Check1, BoolToCheck(storedBool("Misc", "Update", False))); });
    guarded([this] {
        // Only a VbError reaches the message box. Anything else thrown here is swallowed silently
        // by guarded.
        try {
            const QString entry = platform::StartupList::get().read(StartupName);
            // The box is ticked only when the entry's text equals runningProgramPath() exactly. An
            // entry naming another folder or file leaves it clear.
            setCheckValue(Check2, entry == runningProgramPath() ? 1 : 0);
        } catch (const platform::VbError& refused) {
            // The window opens all the same; the box stays clear and the entry is left alone.
            platform::Dialogs::get().messageBox(
                QStringLiteral("Whether Mallowkin starts when you log in cannot be read: ") +
                    QString::fromStdString(refused.description()),
                QStringLiteral("Mallowkin Settings"), platform::MessageIcon::Exclamation,
                platform::MessageButtons::Ok);
        }
    });
    guarded([&] { setCheckValue(Check3, BoolToCheck(storedBool("Misc", "Float", False))); });
    guarded([&] { setCheckValue(Check4, BoolToCheck(storedBool("Misc", "Flyin", True))); });
    // Use sound shows the runtime flag, not a stored value.
    guarded([this] { setCheckValue(Check5, BoolToCheck(MdlMain::SoundOn)); });
    guarded([&] { setCheckValue(Check6, BoolToCheck(storedBool("Dock", "Sit", True))); });
    guarded([&] { setCheckValue(Check7, BoolToCheck(storedBool("Misc", "GardenEnabled", False))); });
    guarded([&] { setCheckValue(Check8, BoolToCheck(storedBool("Misc", "WindowMon", False))); });
    // Both lists get the same labels in the same order. A throw partway through leaves them partly
    // filled.
    guarded([this] {
        const QStringList hours = hourLabels();
        for (SComboBox* combo : {Combo1, Combo2}) {
            for (const QString& label : hours)
                combo->AddItem(label);
        }
    });
    // The hours chosen before; a list whose stored text is no label stays empty.
    for (auto [combo, key] : {std::pair{Combo1, "SleepTime"}, {Combo2, "WakeTime"}})
        guarded([&] { combo->setCurrentIndex(hourLabels().indexOf(setting("Misc", key, QString()))); });
    // Runs after every step, so Apply holds the focus whatever failed.
    chameleonButton1->setFocus();
}

// All four pages are hidden before the one asked for is shown and moved to 600 by 1320 twips.
void FrmSettings::ShowPage(QWidget* page) {
    for (QWidget* each : {PicGeneral, PicSound, PicDock, PicExtra})
        each->setVisible(false);
    page->setVisible(true);
    page->move(px(600), px(1320));
    // The tab of the page shown stands out from the others and lies on top of its neighbours;
    // the others lie in their row's order, each partly under the next.
    XPButton* tabs[] = {XPButton1, XPButton2, XPButton3, XPButton4};
    QWidget* pages[] = {PicGeneral, PicSound, PicDock, PicExtra};
    // Tabs are raised in row order, so each ends up over its left neighbour.
    for (int i = 0; i < 4; ++i) {
        tabs[i]->setSelected(pages[i] == page);
        tabs[i]->raise();
    }
    // The selected tab is raised once more, so it also lies over its right neighbour.
    for (int i = 0; i < 4; ++i) {
        if (tabs[i]->isSelected())
            tabs[i]->raise();
    }
    // Each caption is centred in the part of its tab that shows.
    const auto overlap = [](const XPButton* left, const XPButton* right) {
        return std::max(0, left->geometry().right() + 1 - right->x());
    };
    // An unselected tab loses on its right whatever the next tab covers, and loses on its left
    // only when its left neighbour is the selected one. For example, with Sound selected, General
    // gets only a right margin. Docking gets the overlap with Sound on its left and the overlap
    // with Events on its right.
    for (int i = 0; i < 4; ++i) {
        if (tabs[i]->isSelected()) {
            tabs[i]->setCaptionMargins(0, 0);
            continue;
        }
        const int left = i > 0 && tabs[i - 1]->isSelected() ? overlap(tabs[i - 1], tabs[i]) : 0;
        const int right = i < 3 ? overlap(tabs[i], tabs[i + 1]) : 0;
        tabs[i]->setCaptionMargins(left, right);
    }
}

// DockFree and DockActive are DockState values, so each of these two writes calls DockingChanged.
// SoundOn is only set in memory here and is not saved.
void FrmSettings::Apply() {
    MdlMain::DockFree = Option3->isChecked();
    MdlMain::DockActive = Option4->isChecked();
    MdlMain::ApplyFloat(CheckToBool(checkValue(Check3)));
    MdlMain::ApplyFlyIn(CheckToBool(checkValue(Check4)));
    MdlMain::SoundOn = CheckToBool(checkValue(Check5));
    // Only a changed choice goes through the applier: "Custom..." is not offered, so that is
    // "Chime" chosen where the settings had it off.
    bool chimeStored = false;
    // When the stored value cannot be read, chimeStored stays false, so a checked Chime goes
    // through ApplyChime.
    guarded([&] { chimeStored = storedBool("Sound", "Chime", QStringLiteral("True")); });
    if (Option1->isChecked() != chimeStored)
        MdlMain::ApplyChime(Option1->isChecked());
    // Each list's current text is saved as it is, and NightTime is then rebuilt from those same
    // two texts.
    saveSetting(QStringLiteral("Misc"), QStringLiteral("SleepTime"), Combo1->Text());
    saveSetting(QStringLiteral("Misc"), QStringLiteral("WakeTime"), Combo2->Text());
    MdlMain::NightTime = NightHours::fromLabels(Combo1->Text(), Combo2->Text());
    // Both appliers set the runtime flag and save it under Misc.
    ApplyGarden(CheckToBool(checkValue(Check7)));
    ApplyWindowMon(CheckToBool(checkValue(Check8)));
    // The entry is the system's business: a refusal, or a missing entry to remove, is ignored.
    if (checkValue(Check2) == 1)
        platform::StartupList::get().write(StartupName, runningProgramPath());
    else
        platform::StartupList::get().remove(StartupName);
}

} // namespace mallowkin
