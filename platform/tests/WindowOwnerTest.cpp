// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WindowOwner.h"

#include <QApplication>
#include <QEvent>
#include <QExposeEvent>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Makes a parentless 40 by 30 widget with the given flags and shows it only when asked; the
// unique_ptr deletes it when the test ends.
std::unique_ptr<QWidget> window(Qt::WindowFlags flags, bool shown) {
    auto w = std::make_unique<QWidget>(nullptr, flags);
    w->resize(40, 30);
    if (shown)
        w->show();
    return w;
}

// Buddy carries the stay-on-top hint that stayOnTopWindow looks for. Dialog lacks that hint and so
// is never chosen.
constexpr Qt::WindowFlags Buddy = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
constexpr Qt::WindowFlags Dialog = Qt::Dialog | Qt::FramelessWindowHint;

// Counts how often a window is shown.
class ShowCounter : public QObject {
public:
    int shows = 0;

protected:
    // Returns false so the Show event still reaches the widget; the filter only counts.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show)
            ++shows;
        return false;
    }
};

// Lets the owner's window be exposed again, as it is once the window manager has mapped it.
void settle() {
    // Several rounds let events that are posted while earlier ones are handled be handled as well.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// An exposure of a window that is on screen, as when something that covered it goes away.
void exposeAgain(QWidget* window) {
    // The exposure covers the whole widget and is sent to its QWindow, where native exposures
    // arrive.
    QExposeEvent expose(QRegion(window->rect()));
    QCoreApplication::sendEvent(window->windowHandle(), &expose);
    settle();
}

} // namespace

TEST(WindowOwner, OwnerIsTheStayOnTopWindowShownFirst) {
    auto dialog = window(Dialog, true);
    EXPECT_EQ(platform::stayOnTopWindow(), nullptr) << "no stay-on-top window at all";

    auto hiddenBuddy = window(Buddy, false);
    EXPECT_EQ(platform::stayOnTopWindow(), hiddenBuddy.get()) << "a hidden one when it is the only one";

    // The menu is shown before shownBuddy and has the stay-on-top hint, yet it is passed over
    // because it is a popup.
    auto menu = window(Qt::Popup | Qt::WindowStaysOnTopHint, true);
    auto shownBuddy = window(Buddy, true);
    EXPECT_EQ(platform::stayOnTopWindow(), shownBuddy.get()) << "a shown one first, never a popup";
    EXPECT_EQ(platform::stayOnTopWindow(shownBuddy.get()), hiddenBuddy.get()) << "never the window itself";
}

TEST(WindowOwner, TiesADialogToTheBuddyOnlyWhenThereIsOne) {
    auto alone = window(Dialog, false);
    platform::tieToStayOnTopWindow(alone.get());
    // The dialog may have no native window yet, so a missing handle counts as having no transient
    // parent.
    EXPECT_EQ(alone->windowHandle() ? alone->windowHandle()->transientParent() : nullptr, nullptr);

    auto buddy = window(Buddy, true);
    auto dialog = window(Dialog, false);
    platform::tieToStayOnTopWindow(dialog.get());
    // After tying, the dialog must have a window handle; ASSERT_NE stops the test before that
    // handle is dereferenced.
    ASSERT_NE(dialog->windowHandle(), nullptr);
    EXPECT_EQ(dialog->windowHandle()->transientParent(), buddy->windowHandle());
}

TEST(WindowOwner, TiedWindowsAreShownAnewWhenTheBuddyComesBack) {
    auto buddy = window(Buddy, true);
    settle();
    auto dialog = window(Dialog, false);
    auto modal = window(Dialog, false);
    modal->setWindowModality(Qt::ApplicationModal);
    ShowCounter dialogShows, modalShows;
    for (auto [w, counter] : {std::pair{dialog.get(), &dialogShows}, std::pair{modal.get(), &modalShows}}) {
        platform::tieToStayOnTopWindow(w);
        w->show();
        // The filter is installed after show(), so the first show is not counted and later counts
        // start at zero.
        w->installEventFilter(counter);
    }
    settle();

    exposeAgain(buddy.get());
    EXPECT_EQ(dialogShows.shows, 0) << "an exposure of a buddy that stayed on screen changes nothing";

    buddy->hide();
    settle();
    buddy->show();
    settle();
    EXPECT_EQ(dialogShows.shows, 1);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(modalShows.shows, 0) << "hiding a modal dialog would end it";

    exposeAgain(buddy.get());
    EXPECT_EQ(dialogShows.shows, 1) << "once per return only";
}
