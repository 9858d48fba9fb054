// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CoreTestSupport.h"

#include "Behaviours.h"

#include "platform/Timer.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>

// The buddy window with every timer stopped, so that only what a test starts runs.
inline mallowkin::FrmMain& stillBuddy(Runtime& rt) {
    testbuddy::writeBuddy(rt.buddies(), rt.description);
    mallowkin::FrmMain& frm = mallowkin::MdlMain::frmMain();
    for (auto& [name, timer] : frm.timers())
        timer->setEnabled(false);
    frm.moveTwips(3000, 3000, 1200, 900);
    return frm;
}

// The picture the buddy shows, relative to the images folder ("Normal/Blink/3.gif").
inline QString shownPicture(Runtime& rt) {
    const QString images = QString::fromStdString(rt.path("Buddies/Images/"));
    QString path = mallowkin::MdlMain::frmMain().picturePath();
    return path.startsWith(images) ? path.mid(images.size()) : path;
}

// Looks at the buddy's picture every `everyMs`, first `offsetMs` after it is made, and runs
// `alsoRun` (if any) at each look with the number of that look.
class PictureProbe {
public:
    PictureProbe(Runtime& rt, int everyMs, int offsetMs, std::function<void(int)> alsoRun = {})
        : rt_(rt), timer_(everyMs, false, "0"), alsoRun_(std::move(alsoRun)) {
        timer_.onTimer([this] {
            seen.push_back(shownPicture(rt_));
            if (alsoRun_)
                alsoRun_(static_cast<int>(seen.size()));
        });
        // Started early by the difference, so that the first look falls `offsetMs` from now.
        timer_.setEnabled(true);
        rt_.fakes.clock.advance(static_cast<std::uint32_t>(everyMs - offsetMs));
    }
    void stop() { timer_.setEnabled(false); }

    QStringList seen;

private:
    Runtime& rt_;
    platform::Timer timer_;
    std::function<void(int)> alsoRun_;
};

// The last line of the error report ("Sub or Function: ..."), or empty text without one.
inline std::string reportedProcedure(const Runtime& rt) {
    if (!rt.hasDebugLog())
        return {};
    const std::string log = rt.debugLog();
    const std::string key = "Sub or Function: ";
    const auto at = log.rfind(key);
    if (at == std::string::npos)
        return {};
    const auto end = log.find("\r\n", at);
    return log.substr(at + key.size(), end - at - key.size());
}
