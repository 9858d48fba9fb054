// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SkinnedForm.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class XPButton;
class SComboBox;
class chameleonButton;

namespace mallowkin {

// The settings dialog: four pages of behaviour flags chosen by tabs, "&Apply" and "&Close".
// Loading fills every control from the settings store, the runtime's flags and the start-up
// list; Apply hands them to the setting appliers.
class FrmSettings : public SkinnedForm, public SingleForm<FrmSettings> {
public:
    FrmSettings();

    // Check box values of the original: 0 unticked, 1 ticked, 2 grey.
    static bool CheckToBool(int value) { return value == 1; }
    static int BoolToCheck(bool flag) { return flag ? 1 : 0; }
    static int checkValue(const QCheckBox* box);
    static void setCheckValue(QCheckBox* box, int value);

    // The program the start-up entry has to start: this very program file.
    static QString runningProgramPath();

    static void ApplyWindowMon(bool on);
    static void ApplyGarden(bool on);

    void Form_Load();
    void ShowPage(QWidget* page);
    void Apply();

    // The tabs.
    XPButton* XPButton1; // General
    XPButton* XPButton2; // Sound
    XPButton* XPButton3; // Docking
    XPButton* XPButton4; // Events
    chameleonButton* chameleonButton1; // &Apply
    chameleonButton* chameleonButton2; // &Close
    QLabel* closeSpot;

    // The pages.
    QWidget* PicGeneral;
    QWidget* PicSound;
    QWidget* PicDock;
    QWidget* PicExtra;

    // General.
    QCheckBox* Check1; // Check for updates automaticly
    QCheckBox* Check2; // Run at startup
    QCheckBox* Check3; // Float
    QCheckBox* Check4; // Fly-in enterance
    // Sound.
    QCheckBox* Check5; // Use sound
    QRadioButton* Option1; // Chime
    QRadioButton* Option2; // Custom...
    QLineEdit* Text1;
    chameleonButton* chameleonButton3; // ...
    // Docking.
    QRadioButton* Option3; // Do not dock
    QRadioButton* Option4; // Dock to active window
    QCheckBox* Check6;     // Sit
    // Events.
    SComboBox* Combo1; // Sleep time
    SComboBox* Combo2; // Wakeup time
    QCheckBox* Check7; // Enable garden
    QCheckBox* Check8; // Enable window monitoring

private:
    QWidget* makePage(const QString& name, int designLeft, int designTop);
    QCheckBox* addCheck(QWidget* page, const QString& text, int left, int top);
    QRadioButton* addOption(QWidget* page, const QString& text, int left, int top);
    XPButton* addTab(const QString& caption, int left, int width, int shape, QWidget* page);
};

} // namespace mallowkin
