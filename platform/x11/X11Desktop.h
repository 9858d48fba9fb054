// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "../Desktop.h"

#include <memory>

namespace platform {

struct EwmhAtoms;

// The other programs' windows through EWMH/ICCCM on a connection of our own (Qt's is busy with
// our windows). Without an X display (the offscreen platform) the lists are empty.
class X11Desktop : public Desktop {
public:
    X11Desktop();
    ~X11Desktop() override;

    std::vector<DesktopWindow> topLevelWindows() override;
    WindowId foregroundWindow() override;
    std::optional<QRect> windowRect(WindowId window) override;
    std::vector<QRect> monitors() override;
    bool mouseButtonDown() override;
    void setCompanionHints(WindowId window) override;
    std::uint64_t changes() override;
    std::uint64_t changesAround(WindowId window) override;
    void onChanges(std::function<void()> changed) override;

private:
    void announce();
    struct Connection;
    Connection* connection();
    // The names of hints on the toolkit's connection, for our own windows.
    std::unique_ptr<EwmhAtoms> ownAtoms_;
    bool tried_ = false;
    std::unique_ptr<Connection> conn_;
    std::function<void()> changed_;
    std::uint64_t monitorChanges_ = 0;
    bool watchingMonitors_ = false;
};

} // namespace platform
