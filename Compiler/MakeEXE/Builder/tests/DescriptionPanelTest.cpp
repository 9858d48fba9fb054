// SPDX-License-Identifier: GPL-3.0-or-later
// The panel of the description's fields the pictures cannot tell.
#include "WindowFixture.h"

#include "DescriptionPanel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>

using builder::DescriptionChoices;
using builder::DescriptionPanel;

// A panel opened on the default choices and read back at once must give them back unchanged.
TEST(DescriptionPanel, ShowsTheRuntimesDefaultsAndGivesBackWhatWasChanged) {
    DescriptionPanel fresh{DescriptionChoices()};
    auto* dock = fresh.findChild<QSpinBox*>(QStringLiteral("DockHeight"));
    auto* wait = fresh.findChild<QSpinBox*>(QStringLiteral("ShutDownTime"));
    auto* words = fresh.findChild<QLineEdit*>(QStringLiteral("Words"));
    auto* flyIn = fresh.findChild<QCheckBox*>(QStringLiteral("FlyIn"));
    ASSERT_TRUE(dock && wait && words && flyIn);
    EXPECT_EQ(dock->value(), 0);
    // The wait with no choice made shows words in place of a number.
    EXPECT_EQ(wait->text(), "the close sound's length");
    EXPECT_EQ(words->text(), "");
    EXPECT_TRUE(flyIn->isChecked());
    EXPECT_EQ(fresh.choices(), DescriptionChoices()) << "opened and closed, nothing changes";

    // Each field is changed once, so choices() has to take every one of them from its widget.
    dock->setValue(-8);
    wait->setValue(2500);
    words->setText(QStringLiteral("Notes|Terminal"));
    flyIn->setChecked(false);
    const DescriptionChoices chosen = fresh.choices();
    // -8 pixels at 15 twips each is -120 twips.
    EXPECT_EQ(chosen.dockHeightTwips, -120) << "pixels in the panel, twips in the file";
    EXPECT_EQ(chosen.shutDownMs, 2500);
    EXPECT_EQ(chosen.words, "Notes|Terminal");
    EXPECT_FALSE(chosen.flyIn);

    // A project's own height that is no whole number of pixels stays, and Centre takes the
    // label's place away.
    DescriptionChoices own;
    // 100 twips is 6.67 pixels, so reading the panel back must give the project's 100, not a value
    // rounded through whole pixels.
    own.dockHeightTwips = 100;
    own.label = builder::LabelPlace{5, 6};
    DescriptionPanel opened{own};
    EXPECT_EQ(opened.choices(), own);
    // Centre clears the label's place and leaves the dock height as it was.
    QTest::mouseClick(opened.findChild<QPushButton*>(QStringLiteral("CentreLabel")), Qt::LeftButton);
    EXPECT_FALSE(opened.choices().label);
    EXPECT_EQ(opened.choices().dockHeightTwips, 100);
}
