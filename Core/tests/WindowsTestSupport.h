// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CoreTestSupport.h"

#include "FrmAbout.h"
#include "FrmChat.h"
#include "FrmMenu.h"
#include "FrmSelect.h"
#include "FrmSettings.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// The runtime with fakes, and the menu's windows closed again at the end of each test.
class Windows : public Runtime {
public:
    Windows() { mallowkin::FrmMenu::connectToRuntime(); }
    ~Windows() {
        mallowkin::FrmSettings::unload();
        mallowkin::FrmSelect::unload();
        mallowkin::FrmAbout::unload();
        mallowkin::FrmChat::unload();
        mallowkin::FrmMenu::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The texts of the message boxes shown so far.
    std::vector<QString> messages() const {
        std::vector<QString> texts;
        for (const auto& shown : fakes.dialogs.shown)
            texts.push_back(shown.text);
        return texts;
    }
};
