// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowsTestSupport.h"

#include "SComboBox.h"
#include "XPButton.h"
#include "chameleonButton.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

using namespace mallowkin;

namespace {
// Returns every entry of the combo in list order, so the 24 hour labels can be compared as one
// list.
QStringList items(const SComboBox* combo) {
    QStringList all;
    for (int i = 0; i < combo->count(); ++i)
        all << combo->itemText(i);
    return all;
}
// Reads a check box as a number; 0 is unticked and 1 is ticked, and the Apply test sets 2 for
// grey.
int check(const QCheckBox* box) {
    return FrmSettings::checkValue(box);
}
} // namespace

TEST(FrmSettings, AnEmptyStoreOpensOnTheGeneralPageWithTheDefaults) {
    Windows rt;
    FrmSettings* f = FrmSettings::load();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Mallowkin Settings");
    EXPECT_EQ(f->size(), QSize(399, 253)) << "5985 x 3795 twips";

    // isVisibleTo(f) asks about the page relative to the form, whatever the form's own visibility,
    // so only the page switching is tested.
    EXPECT_TRUE(f->PicGeneral->isVisibleTo(f));
    EXPECT_EQ(f->PicGeneral->geometry(), QRect(40, 88, 289, 110));
    for (QWidget* page : {f->PicSound, f->PicDock, f->PicExtra})
        EXPECT_FALSE(page->isVisibleTo(f)) << page->objectName().toStdString();

    EXPECT_EQ(check(f->Check1), 0);
    EXPECT_FALSE(f->Check1->isEnabled());
    EXPECT_EQ(check(f->Check2), 0);
    EXPECT_EQ(check(f->Check3), 0);
    // With an empty store Check4 and Check5 start ticked while the other boxes start unticked.
    // Check1 and Check6 are additionally disabled.
    EXPECT_EQ(check(f->Check4), 1);
    EXPECT_EQ(check(f->Check5), 1);
    EXPECT_TRUE(f->Option1->isChecked());
    EXPECT_FALSE(f->Option2->isEnabled());
    EXPECT_TRUE(f->Option3->isChecked());
    EXPECT_FALSE(f->Option4->isChecked());
    EXPECT_EQ(check(f->Check6), 1);
    EXPECT_FALSE(f->Check6->isEnabled());
    EXPECT_EQ(check(f->Check7), 0);
    EXPECT_EQ(check(f->Check8), 0);

    // Twelve AM labels then twelve PM labels; "12 AM" follows "11 AM" and "12 PM" ends the list,
    // and each label uses two digits.
    const QStringList hours{"01 AM", "02 AM", "03 AM", "04 AM", "05 AM", "06 AM", "07 AM", "08 AM",
                            "09 AM", "10 AM", "11 AM", "12 AM", "01 PM", "02 PM", "03 PM", "04 PM",
                            "05 PM", "06 PM", "07 PM", "08 PM", "09 PM", "10 PM", "11 PM", "12 PM"};
    for (const SComboBox* combo : {f->Combo1, f->Combo2}) {
        EXPECT_EQ(items(combo), hours);
        // With nothing stored neither list has a selection, so both read as index -1 with empty
        // text.
        EXPECT_EQ(combo->ListIndex(), -1);
        EXPECT_EQ(combo->Text(), "");
    }
}

TEST(FrmSettings, StoredValuesAndFlagsFillTheControls) {
    Windows rt;
    // Letter case of the booleans is mixed, and GardenEnabled holds "-1"; all must be read as true
    // or false.
    for (auto [section, key, value] : {std::tuple{"Misc", "Update", "True"},
                                       {"Misc", "Float", "true"},
                                       {"Misc", "Flyin", "False"},
                                       {"Sound", "Chime", "False"},
                                       {"Dock", "Sit", "False"},
                                       {"Misc", "GardenEnabled", "-1"},
                                       {"Misc", "WindowMon", "True"}})
        rt.store(section, key, value);
    // These flags come from the running program, not from the store.
    MdlMain::SoundOn = false;
    // DockFree false with DockActive true should select Option4 and leave Option3 clear.
    MdlMain::DockFree = false;
    MdlMain::DockActive = true;
    FrmSettings* f = FrmSettings::load();
    // Update True ticks Check1 and Float true ticks Check3. Flyin False clears Check4 and SoundOn
    // false clears Check5. Sit False clears Check6, "-1" ticks Check7 and WindowMon ticks Check8.
    EXPECT_EQ(check(f->Check1), 1);
    EXPECT_EQ(check(f->Check3), 1);
    EXPECT_EQ(check(f->Check4), 0);
    EXPECT_EQ(check(f->Check5), 0);
    EXPECT_FALSE(f->Option1->isChecked());
    EXPECT_EQ(check(f->Check6), 0);
    EXPECT_EQ(check(f->Check7), 1);
    EXPECT_EQ(check(f->Check8), 1);
    EXPECT_FALSE(f->Option3->isChecked());
    EXPECT_TRUE(f->Option4->isChecked());
}

TEST(FrmSettings, ATextThatIsNoBooleanLeavesOnlyItsControlAsItWas) {
    Windows rt;
    // "sometimes" is no boolean, so Check3 keeps its default of 0.
    rt.store("Misc", "Float", "sometimes");
    // An empty value is also no boolean, so Check6 keeps its default tick.
    rt.store("Dock", "Sit", "");
    rt.store("Misc", "Flyin", "False"); // a later step still runs
    FrmSettings* f = FrmSettings::load();
    EXPECT_EQ(check(f->Check3), 0);
    EXPECT_EQ(check(f->Check6), 1) << "Sit starts ticked";
    EXPECT_EQ(check(f->Check4), 0);
    // The hour lists are still filled, so loading did not stop at the bad values.
    EXPECT_EQ(f->Combo1->count(), 24);
}

TEST(FrmSettings, DockingOptionsFollowBothFlags) {
    struct Case {
        // Each case is DockFree, DockActive, then the expected states of Option3 and Option4.
        bool free, active, doNotDock, dockActive;
    } cases[] = {{true, false, true, false},
                 {false, true, false, true},
                 {false, false, false, false},
                 {true, true, false, true}};
    for (const auto& c : cases) {
        Windows rt;
        MdlMain::DockFree = c.free;
        MdlMain::DockActive = c.active;
        FrmSettings* f = FrmSettings::load();
        EXPECT_EQ(f->Option3->isChecked(), c.doNotDock) << c.free << c.active;
        EXPECT_EQ(f->Option4->isChecked(), c.dockActive) << c.free << c.active;
    }
}

TEST(FrmSettings, AnyMouseButtonOnATabShowsItsPage) {
    Windows rt;
    FrmSettings* f = FrmSettings::load();
    struct Case {
        XPButton* tab;
        QWidget* page;
        Qt::MouseButton button;
    } cases[] = {{f->XPButton2, f->PicSound, Qt::RightButton},
                 {f->XPButton3, f->PicDock, Qt::LeftButton},
                 {f->XPButton4, f->PicExtra, Qt::MiddleButton},
                 {f->XPButton1, f->PicGeneral, Qt::LeftButton}};
    for (const auto& c : cases) {
        // The press carries the Shift modifier and buttons other than left, so neither must stop
        // the tab from switching.
        QTest::mousePress(c.tab, c.button, Qt::ShiftModifier);
        QTest::mouseRelease(c.tab, c.button);
        for (QWidget* page : {f->PicGeneral, f->PicSound, f->PicDock, f->PicExtra})
            EXPECT_EQ(page->isVisibleTo(f), page == c.page) << page->objectName().toStdString();
        // Every page is placed at the same spot, where the General page sits.
        EXPECT_EQ(c.page->pos(), QPoint(40, 88));
        // The last case returns to General, so the tab switch works in both directions.
        EXPECT_TRUE(c.tab->isSelected());
    }
}

TEST(FrmSettings, ApplyHandsEveryControlToItsApplierAndKeepsTheWindowOpen) {
    Windows rt;
    ASSERT_FALSE(rt.startup());
    FrmSettings* f = FrmSettings::load();
    f->Option4->setChecked(true);
    FrmSettings::setCheckValue(f->Check3, 1);
    FrmSettings::setCheckValue(f->Check4, 2); // grey counts as unticked
    FrmSettings::setCheckValue(f->Check5, 0);
    FrmSettings::setCheckValue(f->Check7, 1);
    FrmSettings::setCheckValue(f->Check8, 1);
    FrmSettings::setCheckValue(f->Check2, 1);
    // chameleonButton1 is Apply; it sets the flags and starts the float timer at once.
    QTest::mouseClick(f->chameleonButton1, Qt::LeftButton);

    EXPECT_FALSE(MdlMain::DockFree);
    EXPECT_TRUE(MdlMain::DockActive);
    EXPECT_FALSE(MdlMain::SoundOn);
    EXPECT_TRUE(MdlMain::GardenOn);
    EXPECT_TRUE(MdlMain::WindowMonOn);
    EXPECT_TRUE(MdlMain::frmMain().Tmr_Float.enabled());
    // What reaches the store now; the docking flags and sound wait for the shutdown.
    EXPECT_EQ(rt.setting("Misc", "Float"), "True");
    EXPECT_EQ(rt.setting("Misc", "Flyin"), "False");
    EXPECT_EQ(rt.setting("Misc", "GardenEnabled"), "True");
    EXPECT_EQ(rt.setting("Misc", "WindowMon"), "True");
    // These keys are not written by Apply. Dock and Sound wait for the shutdown, while Update and
    // Sit are never written here.
    for (auto [section, key] : {std::pair{"Dock", "Free"},
                                {"Dock", "Active"},
                                {"Sound", "Use"},
                                {"Misc", "Update"},
                                {"Dock", "Sit"}})
        EXPECT_EQ(rt.setting(section, key), "<absent>") << section << "/" << key;
    EXPECT_EQ(rt.setting("Sound", "Chime"), "True") << "as the start-up wrote it";
    // Check2 ticked writes the running program's path as the startup entry.
    EXPECT_EQ(rt.fakes.startup.read("Mallowkin"), FrmSettings::runningProgramPath());
    EXPECT_TRUE(FrmSettings::loaded());

    // "&Close" keeps what was applied; the flags reach the store at the shutdown.
    QTest::mouseClick(f->chameleonButton2, Qt::LeftButton);
    EXPECT_FALSE(FrmSettings::loaded());
    // Shutdown writes the docking and sound flags applied earlier, even though the window was
    // closed in between.
    EXPECT_TRUE(rt.shutdown());
    EXPECT_EQ(rt.setting("Dock", "Free"), "False");
    EXPECT_EQ(rt.setting("Dock", "Active"), "True");
    EXPECT_EQ(rt.setting("Sound", "Use"), "False");
}

TEST(FrmSettings, RunAtStartupTicksOnlyForAnEntryNamingThisProgramExactly) {
    struct Case {
        // Each case says whether an entry is planted, whether it keeps the path's letter case, and
        // whether Check2 should load ticked.
        const char* what;
        bool planted;
        bool sameCase;
        int ticked;
    } cases[] = {{"matching entry", true, true, 1},
                 {"entry in other letter case", true, false, 0},
                 {"no entry", false, true, 0}};
    for (const auto& c : cases) {
        Windows rt;
        const QString path = FrmSettings::runningProgramPath();
        if (c.planted)
            rt.fakes.startup.write("Mallowkin", c.sameCase ? path : path.toUpper());
        FrmSettings* f = FrmSettings::load();
        EXPECT_EQ(check(f->Check2), c.ticked) << c.what;

        // Apply with the box as loaded: a ticked box keeps the entry, an unticked one removes it.
        f->Apply();
        // An entry in the wrong letter case loads unticked, so this Apply deletes it.
        EXPECT_EQ(rt.fakes.startup.read("Mallowkin"), c.ticked ? path : QString()) << c.what;
    }
}

TEST(FrmSettings, TheCloseSpotClosesWithoutApplying) {
    Windows rt;
    FrmSettings* f = FrmSettings::load();
    FrmSettings::setCheckValue(f->Check7, 1);
    // The close spot discards the tick on Check7, so GardenOn and the store keep their earlier
    // state.
    QTest::mouseClick(f->closeSpot, Qt::LeftButton);
    EXPECT_FALSE(FrmSettings::loaded());
    EXPECT_FALSE(MdlMain::GardenOn);
    EXPECT_EQ(rt.setting("Misc", "GardenEnabled"), "<absent>");
}

TEST(FrmSettings, TheHourListsAreStoredOnApplyShownAgainAndGovernTheSleep) {
    Windows rt;
    // 14:20 lies inside the 14:00 to 16:00 night chosen below and outside the default night.
    rt.fakes.clock.setNow(QDateTime(QDate(2026, 12, 16), QTime(14, 20, 0)));
    ASSERT_FALSE(rt.startup());
    ASSERT_FALSE(MdlMain::Asleep);
    FrmSettings* f = FrmSettings::load();
    f->Combo1->setCurrentIndex(f->Combo1->findText("02 PM"));
    f->Combo2->setCurrentIndex(f->Combo2->findText("04 PM"));
    QTest::mouseClick(f->chameleonButton1, Qt::LeftButton);
    EXPECT_EQ(rt.setting("Misc", "SleepTime"), "02 PM");
    EXPECT_EQ(rt.setting("Misc", "WakeTime"), "04 PM");

    // The next Rnd tick puts the buddy to sleep for its afternoon nap.
    rt.fakes.clock.advance(9000);
    EXPECT_TRUE(MdlMain::Asleep);
    EXPECT_FALSE(MdlMain::frmMain().Tmr_Chime.enabled()) << "no chime while asleep";

    QTest::mouseClick(f->chameleonButton2, Qt::LeftButton);
    f = FrmSettings::load();
    // Reloading selects the stored labels again; the count of 24 shows no duplicate entries were
    // added.
    EXPECT_EQ(f->Combo1->Text(), "02 PM");
    EXPECT_EQ(f->Combo2->Text(), "04 PM");
    EXPECT_EQ(f->Combo1->count(), 24);

    // Both lists emptied: the fixed night holds again, and at 14:20 that wakes the buddy.
    for (SComboBox* combo : {f->Combo1, f->Combo2})
        combo->setCurrentIndex(-1);
    f->Apply();
    EXPECT_EQ(rt.setting("Misc", "SleepTime"), "");
    EXPECT_EQ(rt.setting("Misc", "WakeTime"), "");
    rt.fakes.clock.advance(9000);
    // With empty labels the default night applies, and 14:20 falls outside it, so the buddy wakes.
    EXPECT_FALSE(MdlMain::Asleep);
}

TEST(FrmSettings, AStoredHourThatIsNoLabelLeavesItsListEmpty) {
    // Each text fails the exact label form for its own reason: a missing leading zero, hour 13,
    // hour 00, lower case, two spaces, or a word.
    for (const char* stored : {"9 PM", "13 PM", "00 AM", "09 pm", "09  PM", "nine"}) {
        Windows rt;
        rt.store("Misc", "SleepTime", stored);
        rt.store("Misc", "WakeTime", "07 AM");
        FrmSettings* f = FrmSettings::load();
        EXPECT_EQ(f->Combo1->ListIndex(), -1) << stored;
        // The wake list still shows its good label, so the bad sleep label leaves only Combo1
        // empty.
        EXPECT_EQ(f->Combo2->Text(), "07 AM") << stored;
    }
}

TEST(FrmSettings, ChimeChosenWhereTheSettingsHadItOffSwitchesTheChimeOn) {
    Windows rt;
    rt.store("Sound", "Chime", "False");
    ASSERT_FALSE(rt.startup());
    ASSERT_FALSE(MdlMain::frmMain().Tmr_Chime.enabled());
    FrmSettings* f = FrmSettings::load();
    ASSERT_FALSE(f->Option1->isChecked());
    f->Apply();
    // Apply with Option1 still unchecked writes nothing, so the stored "False" stays as it was.
    EXPECT_EQ(rt.setting("Sound", "Chime"), "False") << "unchanged choice, nothing written";
    f->Option1->setChecked(true);
    f->Apply();
    // Ticking Option1 writes True and turns the chime timer back on at once.
    EXPECT_EQ(rt.setting("Sound", "Chime"), "True");
    EXPECT_TRUE(MdlMain::frmMain().Tmr_Chime.enabled());
}
