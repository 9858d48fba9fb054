// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "../Desktop.h"

namespace platform::fake {

// A window of the scripted desktop, and where it is.
struct FakeWindow : DesktopWindow {
    FakeWindow() = default;
    FakeWindow(DesktopWindow window, QRect outer = QRect()) : DesktopWindow(std::move(window)), rect(outer) {}
    QRect rect; // outer rectangle, frame included
};

// A scripted desktop: the test sets the windows (topmost first), the foreground and the monitors,
// and announces their changes.
class FakeDesktop : public Desktop {
public:
    std::vector<DesktopWindow> topLevelWindows() override {
        ++scans;
        return {windows.begin(), windows.end()};
    }
    WindowId foregroundWindow() override { return foreground; }
    std::optional<QRect> windowRect(WindowId window) override {
        for (const FakeWindow& w : windows)
            if (w.id == window)
                return w.rect;
        return std::nullopt;
    }
    std::vector<QRect> monitors() override { return monitorRects; }
    bool mouseButtonDown() override { return buttonDownPolls > 0 ? (--buttonDownPolls, true) : false; }
    void setCompanionHints(WindowId window) override { companions.push_back(window); }
    std::uint64_t changes() override { return changeCount; }
    // Every announced change concerns every window here.
    std::uint64_t changesAround(WindowId) override { return changeCount; }
    void onChanges(std::function<void()> changed) override { listener = std::move(changed); }

    // Tells the listener that the windows or the foreground changed, as a real desktop announces
    // what happens on it. A change that a test makes without announcing it goes unheard by what
    // waits for the desktop to change.
    void announceChange() {
        ++changeCount;
        if (listener)
            listener();
    }

    std::vector<FakeWindow> windows;
    WindowId foreground = 0;
    std::vector<QRect> monitorRects{QRect(0, 0, 1024, 768)}; // the primary first
    int scans = 0;
    int buttonDownPolls = 0; // how many more polls find a button held down
    std::vector<WindowId> companions;
    std::uint64_t changeCount = 0;
    std::function<void()> listener;
};

} // namespace platform::fake
