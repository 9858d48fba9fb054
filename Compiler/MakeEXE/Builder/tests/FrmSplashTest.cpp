// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrmSplash.h"
#include "frmMain.h"

#include "platform/Timer.h"
#include "platform/fake/FakePlatform.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Notes the window's opacity at the moment it is first shown.
class ShowWatch : public QObject {
public:
    double opacity = -1;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && opacity < 0)
            opacity = static_cast<QWidget*>(watched)->windowOpacity();
        return false;
    }
};

// The offscreen platform warns at every opacity step; the test reads the opacity back instead.
void quietAboutOpacity(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!message.contains(QLatin1String("window opacity")))
        qt_message_output(type, context, message);
}

TEST(FrmSplash, FadesInAndOutThenHandsOverToTheMainWindow) {
    const QtMessageHandler previous = qInstallMessageHandler(quietAboutOpacity);
    platform::fake::FakePlatform fakes;
    FrmSplash splash;
    EXPECT_EQ(splash.size(), QSize(350, 150));
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    ShowWatch shown;
    splash.installEventFilter(&shown);
    // Samples the opacity every 20 ms of the fake clock while the splash waits.
    std::vector<int> seen;
    platform::Timer sampler(20, true, "");
    sampler.onTimer([&] {
        if (splash.isVisible())
            seen.push_back(qRound(splash.windowOpacity() * 255));
    });
    const auto before = fakes.clock.elapsed();

    const std::unique_ptr<frmMain> window = splash.run();

    EXPECT_EQ(shown.opacity, 0.0); // invisible before it is first shown
    // 26 steps in, 2 s, 26 steps out, 50 ms each.
    EXPECT_GE(fakes.clock.elapsed() - before, 26u * 50 + 2000 + 26u * 50);
    ASSERT_FALSE(seen.empty());
    const auto top = std::max_element(seen.begin(), seen.end());
    EXPECT_EQ(*top, 250); // full opacity is never reached
    EXPECT_TRUE(std::is_sorted(seen.begin(), top));
    EXPECT_TRUE(std::is_sorted(seen.rbegin(), std::make_reverse_iterator(top)));
    EXPECT_EQ(seen.front(), 0);
    EXPECT_LE(seen.back(), 10);
    EXPECT_GE(std::count(seen.begin(), seen.end(), 250), 2000 / 20);

    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(window->windowTitle(), "Untitled[*] \u2014 Builder");
    qInstallMessageHandler(previous);
}

} // namespace
