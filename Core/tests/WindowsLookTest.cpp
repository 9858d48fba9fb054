// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowsTestSupport.h"

#include "SComboBox.h"
#include "XPButton.h"
#include "chameleonButton.h"
#include "platform/tests/CutCaptions.h"

#include <QAbstractItemView>
#include <QIcon>
#include <QListWidget>
#include <QTest>

using namespace mallowkin;

namespace {

QImage iconImage(const QIcon& icon) {
    return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The windows of the menu, each loaded afresh.
struct Window {
    const char* name;
    std::function<QWidget*()> load;
};
const std::vector<Window>& windows() {
    static const std::vector<Window> all = {
        {"Settings", [] { return static_cast<QWidget*>(FrmSettings::load()); }},
        {"Change Buddy", [] { return static_cast<QWidget*>(FrmSelect::load()); }},
        {"About",
         [] {
             FrmMenu::load()->mnuabout_Click();
             return static_cast<QWidget*>(FrmAbout::instance());
         }},
        {"Chat", [] { return static_cast<QWidget*>(FrmChat::load()); }},
    };
    return all;
}

} // namespace

TEST(WindowsLook, EveryWindowCarriesTheProgramIcon) {
    Windows rt;
    ASSERT_FALSE(rt.startup());
    const QImage program = iconImage(MdlMain::ProgramIcon());
    ASSERT_FALSE(program.isNull());
    EXPECT_EQ(iconImage(MdlMain::frmMain().windowIcon()), program);
    for (const Window& w : windows()) {
        QWidget* window = w.load();
        ASSERT_NE(window, nullptr) << w.name;
        EXPECT_EQ(iconImage(window->windowIcon()), program) << w.name;
    }
    // Message boxes and any window without one of its own take the program's.
    EXPECT_EQ(iconImage(QApplication::windowIcon()), program);
}

TEST(WindowsLook, EveryCaptionShowsWholeInTheFontsHere) {
    Windows rt;
    ASSERT_FALSE(rt.startup());
    for (const Window& w : windows()) {
        QWidget* window = w.load();
        ASSERT_NE(window, nullptr) << w.name;
        for (const std::string& fault : testsupport::cutCaptions(window))
            ADD_FAILURE() << w.name << ": " << fault;
    }
}

TEST(WindowsLook, EachTabsCaptionIsCentredInWhatShowsOfItsTab) {
    Windows rt;
    FrmSettings* f = FrmSettings::load();
    XPButton* tabs[] = {f->XPButton1, f->XPButton2, f->XPButton3, f->XPButton4};
    for (XPButton* chosen : tabs) {
        SCOPED_TRACE(chosen->caption().toStdString());
        QTest::mouseClick(chosen, Qt::LeftButton, {}, QPoint(chosen->width() / 2, 10));
        // What shows of each tab: its box less the tabs that lie on top of it.
        const QList<XPButton*> stack = f->findChildren<XPButton*>(); // bottom first
        for (XPButton* tab : tabs) {
            SCOPED_TRACE(tab->caption().toStdString());
            QRegion shows(tab->geometry());
            for (qsizetype i = stack.indexOf(tab) + 1; i < stack.size(); ++i)
                shows -= stack[i]->geometry();
            const QRect visible = shows.boundingRect().translated(-tab->pos());
            const QRect caption = tab->captionRect();
            EXPECT_TRUE(visible.contains(caption)) << "the caption runs under a neighbour";
            EXPECT_LE(std::abs(caption.center().x() - visible.center().x()), 1);
            QFont font = tab->font();
            font.setBold(tab->isSelected());
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(tab->caption()), caption.width() - 8);
        }
    }
}

TEST(WindowsLook, TheHourListsOpenInTheListColour) {
    Windows rt;
    FrmSettings* f = FrmSettings::load();
    QTest::mouseClick(f->XPButton4, Qt::LeftButton);
    f->show();
    const QColor listColour(0xC0, 0xC0, 0xFF); // &HFFC0C0, blue in the high byte
    for (SComboBox* combo : {f->Combo1, f->Combo2}) {
        combo->showPopup();
        QWidget* popup = combo->view()->window();
        ASSERT_TRUE(popup->isVisible());
        const QImage drawn = popup->grab().toImage();
        // Inside the list, right of the items' text: the list's own colour.
        const QPoint beside(drawn.width() - 6, drawn.height() / 2);
        EXPECT_EQ(QColor(drawn.pixel(beside)), listColour);
        combo->hidePopup();
    }
}

TEST(WindowsLook, ChangeBuddyShowsAnEntryAsChosenOnlyWhenApplyWouldTakeIt) {
    Windows rt;
    rt.writeModule("Bramblewick.exe");
    FrmSelect* f = FrmSelect::load();
    f->show();
    QListWidget* list = f->File1;
    // What the list shows as chosen: a highlighted entry, or the focus frame around the current
    // one; Apply takes the selected one.
    const auto shownAsChosen = [list]() -> QString {
        QListWidgetItem* current = list->currentItem();
        if (!list->selectedItems().isEmpty())
            return list->selectedItems().first()->text();
        return current && list->hasFocus() ? QStringLiteral("frame on ") + current->text() : QString();
    };

    list->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(list->hasFocus());
    EXPECT_EQ(shownAsChosen(), f->selectedName());
    EXPECT_EQ(f->selectedName(), "");

    QTest::keyClick(list, Qt::Key_Down); // the arrow starts at the first entry
    EXPECT_EQ(f->selectedName(), "Bramblewick.exe");
    EXPECT_EQ(shownAsChosen(), f->selectedName());
}

TEST(WindowsLook, EveryWindowOpensCentredOnTheMonitorWhereTheBuddyStands) {
    // Two monitors side by side, the left one the primary; the buddy is 80 x 60 pixels.
    const QRect left(0, 0, 1280, 800), right(1280, 0, 1280, 800);
    struct Case {
        const char* where;
        QPoint buddy;
        QRect monitor;
    } cases[] = {
        {"on the primary", {100, 80}, left},
        {"on the right monitor", {1700, 300}, right},
        {"across the border, mostly on the right", {1250, 300}, right},
        {"across the border, mostly on the left", {1230, 300}, left},
    };
    for (const auto& c : cases) {
        for (const Window& w : windows()) {
            Windows rt;
            rt.fakes.desktop.monitorRects = {left, right};
            ASSERT_FALSE(rt.startup());
            MdlMain::frmMain().move(c.buddy);
            QWidget* window = w.load();
            ASSERT_NE(window, nullptr) << w.name;
            // As much room on either side, to the pixel that halving an odd size leaves over.
            const QRect g = window->geometry();
            EXPECT_LE(std::abs((g.left() - c.monitor.left()) - (c.monitor.right() - g.right())), 1)
                << w.name << " " << c.where << ": at " << g.x() << "," << g.y();
            EXPECT_LE(std::abs((g.top() - c.monitor.top()) - (c.monitor.bottom() - g.bottom())), 1)
                << w.name << " " << c.where << ": at " << g.x() << "," << g.y();
        }
    }
}

namespace {
// The darkest grey level among a control's pixels: its caption's, on these light faces.
int darkest(QWidget* control) {
    const QImage image = control->grab().toImage();
    int least = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            least = std::min(least, qGray(image.pixel(x, y)));
    return least;
}
} // namespace

TEST(WindowsLook, ADisabledControlHasADimmedCaptionAndDoesNotAnswerThePointer) {
    Windows rt;
    FrmSettings* f = FrmSettings::load();
    f->ShowPage(f->PicExtra);
    f->Combo1->setCurrentIndex(f->Combo1->findText("09 PM"));
    struct Case {
        const char* what;
        QWidget* control;
    } cases[] = {
        {"push button", f->chameleonButton1},
        {"tab", f->XPButton2},
        {"hour list", f->Combo1},
    };
    for (const auto& c : cases) {
        const int enabled = darkest(c.control);
        c.control->setEnabled(false);
        const QImage still = c.control->grab().toImage();
        const int disabled = darkest(c.control);
        EXPECT_GE(disabled - enabled, 60)
            << c.what << ": caption " << enabled << " enabled, " << disabled << " disabled";
        // The pointer coming over it changes nothing.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(c.control, &enter);
        c.control->setAttribute(Qt::WA_UnderMouse, true);
        EXPECT_EQ(c.control->grab().toImage(), still) << c.what << ": lit up under the pointer";
        c.control->setAttribute(Qt::WA_UnderMouse, false);
        c.control->setEnabled(true);
    }
    // The hand over a push button goes with its use.
    EXPECT_EQ(f->chameleonButton1->cursor().shape(), Qt::PointingHandCursor);
    f->chameleonButton1->setEnabled(false);
    EXPECT_EQ(f->chameleonButton1->cursor().shape(), Qt::ArrowCursor);
    f->chameleonButton1->setEnabled(true);
    EXPECT_EQ(f->chameleonButton1->cursor().shape(), Qt::PointingHandCursor);
}
