// SPDX-License-Identifier: GPL-3.0-or-later
#include "Behaviours.h"

#include "FrmMain.h"
#include "MdlMain.h"
#include "OwnWindows.h"

#include "platform/Random.h"

#include <cmath>

namespace mallowkin {

std::int16_t MdlMain::ListTopLevelWindows(TitleList& list) {
    list.clear();
    for (const platform::DesktopWindow& window : platform::Desktop::get().topLevelWindows()) {
        if (!CollectWindowTitle(window, list))
            break;
    }
    return static_cast<std::int16_t>(list.count());
}

bool MdlMain::CollectWindowTitle(const platform::DesktopWindow& window, TitleList& list) {
    // Only these three of our windows are left out; the others count like anyone's.
    switch (ownWindow(window.id)) {
    case OwnWindow::Buddy:
    case OwnWindow::About:
    case OwnWindow::Menu:
        return true;
    default:
        break;
    }
    if (!window.visible || window.parent != 0)
        return true;
    const bool listed = (window.owner == 0 && !window.toolWindow) || (window.owner != 0 && window.appWindow);
    if (!listed)
        return true;
    // A title is read into room for 255 characters; a character pair is never cut in half.
    QString title = window.title.left(255);
    if (title.size() == 255 && title.back().isHighSurrogate())
        title.chop(1);
    if (title.isEmpty())
        return true;
    list.add({title, window.id});
    return true;
}

void FrmMain::Tmr_Rnd_Timer() {
    platform::Random& random = platform::Random::get();
    random.reseed();
    MdlMain::UpdateIconTray(0);
    const int count = MdlMain::ListTopLevelWindows(List1);
    // A sound waits with events running; a new start-up may replace the words meanwhile.
    const QStringList words = MdlMain::BuddyWords;
    for (int i = 0; i < count && i < List1.count(); ++i) {
        const QString title = List1.item(i).title;
        for (const QString& word : words) {
            if (!title.contains(word, Qt::CaseSensitive))
                continue;
            // Every window and word it holds gets its own chance of one in thirty.
            if (static_cast<int>(std::floor(random.next() * 30)) == 2)
                MdlMain::PlaySound(QStringLiteral("ani"), QStringLiteral("None"));
        }
    }
}

} // namespace mallowkin
