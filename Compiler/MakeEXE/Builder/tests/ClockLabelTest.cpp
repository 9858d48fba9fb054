// SPDX-License-Identifier: GPL-3.0-or-later
// The clock label placed by the maker: dragged on the clock picture in Builder, written into the
// description beside the module, and drawn there by the running buddy once its module is
// unpacked by the Extractor's own code.
#include "CoreTestSupport.h"
#include "MediaFixtures.h"

#include "ClockLabelPlacer.h"
#include "Extractor.h"
#include "SlotTable.h"
#include "frmMain.h"

#include "ClsIniFile.h"

#include <QLabel>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using platform::MessageAnswer;

namespace {

const int ClockSlot = extractor::slotOfAsset(extractor::asset::ClockPicture);
const int RestSlot = extractor::slotOfAsset(extractor::asset::RestFrame);

// Builder's window with a project of a rest frame and a clock picture of 80 x 60 pixels.
struct Maker {
    platform::fake::FakeDialogs& dialogs;
    TempFolder dir;
    frmMain window;

    explicit Maker(platform::fake::FakeDialogs& d) : dialogs(d) {
        dir.write("rest.gif", fixtures::gif(80, 60));
        dir.write("clock.gif", fixtures::gif(80, 60));
        assign(RestSlot, dir.file("rest.gif"));
        assign(ClockSlot, dir.file("clock.gif"));
    }
    void select(int index) {
        auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
        tree->setCurrentItem(window.item(index));
    }
    void assign(int index, const std::string& path) {
        select(index);
        dialogs.chooseFile(QString::fromStdString(path));
        window.BrowseClick();
    }
    QLabel* label() { return window.findChild<QLabel*>(QStringLiteral("ClockLabel")); }
    QLabel* preview() { return window.findChild<QLabel*>(QStringLiteral("Picture2")); }
    // The clock picture's top-left corner in the preview.
    QPoint pictureCorner() {
        const QRect inside = preview()->contentsRect();
        return inside.topLeft() + QPoint((inside.width() - 80) / 2, (inside.height() - 60) / 2);
    }
    // Takes the label 4 pixels in from its corner and drops it with that corner at `corner`
    // of the preview, moving the pointer there in two steps.
    void drag(QPoint corner) {
        const QPoint grip(4, 4);
        QTest::mousePress(label(), Qt::LeftButton, {}, grip);
        const QPoint target = corner + grip - label()->pos();
        QTest::mouseMove(label(), (grip + target) / 2);
        QTest::mouseMove(label(), corner + grip - label()->pos());
        QTest::mouseRelease(label(), Qt::LeftButton, {}, corner + grip - label()->pos());
    }
};

} // namespace

TEST(ClockLabel, TheLabelDroppedInBuilderIsWhereTheRunningBuddyShowsTheHour) {
    Runtime rt;
    Maker maker(rt.fakes.dialogs);
    maker.window.resize(640, 480);
    maker.window.show();

    // The clock picture carries the buddy's own label, in the middle until it is placed.
    maker.select(ClockSlot);
    QLabel* label = maker.label();
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), "03 PM");
    EXPECT_EQ(label->size(), QSize(49, 15)) << "the buddy's label is 735 x 225 twips";
    EXPECT_EQ(label->pos(), maker.pictureCorner() + QPoint(15, 22)) << "(80 - 49) / 2, (60 - 15) / 2";

    // Dragged past the picture's corner it stays on the picture; dropped, it is the project's.
    maker.drag(maker.pictureCorner() + QPoint(200, 200));
    EXPECT_EQ(label->pos(), maker.pictureCorner() + QPoint(31, 45));
    maker.drag(maker.pictureCorner() + QPoint(20, 35));
    EXPECT_EQ(label->pos(), maker.pictureCorner() + QPoint(20, 35));
    EXPECT_TRUE(maker.window.modified());
    // Another slot hides it, and the clock picture shows it where it was dropped.
    maker.select(RestSlot);
    EXPECT_FALSE(label->isVisible());
    maker.select(ClockSlot);
    EXPECT_EQ(label->pos(), maker.pictureCorner() + QPoint(20, 35));

    // Compile, the empty slots filled: the description beside the module says where it was dropped.
    rt.fakes.dialogs.answer(MessageAnswer::Yes);
    rt.fakes.dialogs.chooseFile(QString::fromStdString(rt.path("Buddies/Face.exe")));
    maker.window.CompileClick();
    ASSERT_TRUE(std::filesystem::exists(rt.path("Buddies/Face.exe")))
        << maker.window.panelText().toStdString();
    tansy::ClsIniFile written;
    written.setFile(rt.path("Buddies/Face.ini"));
    EXPECT_EQ(tansy::toText(written.GetValue("Time", "Left")), "20");
    EXPECT_EQ(tansy::toText(written.GetValue("Time", "Top")), "35");
    EXPECT_EQ(tansy::toText(written.GetValue("Picture", "Width")), "1200") << "80 pixels in twips";

    // The running buddy, its module unpacked by the Extractor's own code, shows the hour there.
    rt.put("Extractor", "");
    rt.fakes.process.onStart = [](const platform::fake::FakeProcess::Started& s) {
        EXPECT_EQ(s.arguments.back(), "-Extract");
        extractor::extractModule(s.arguments.front());
        return std::optional<platform::ProcessExit>(platform::ProcessExit{});
    };
    rt.store("File", "EXEname", "Face.exe");
    ASSERT_FALSE(rt.startup()) << rt.debugLog();
    mallowkin::FrmMain& buddy = mallowkin::MdlMain::frmMain();
    rt.fakes.clock.setNow(QDateTime(QDate(2026, 12, 16), QTime(14, 59, 58)));
    buddy.Tmr_Chime.setEnabled(false);
    buddy.Tmr_Chime.setEnabled(true);
    rt.fakes.clock.advance(2000);
    EXPECT_TRUE(buddy.picturePath().endsWith("Rnd/Time.gif")) << buddy.picturePath().toStdString();
    EXPECT_TRUE(buddy.LblTime->isVisibleTo(&buddy));
    EXPECT_EQ(buddy.LblTime->text(), "03 PM");
    EXPECT_EQ(buddy.LblTime->pos(), QPoint(20, 35));
}
