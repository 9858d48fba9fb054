#include "FrmMain.h"
#include "MdlMain.h"

#include "platform/Desktop.h"
#include "platform/Random.h"

#include <cmath>
#include <exception>

namespace mallowkin {

namespace {

// The guard and the float carry on with their next step whatever one step runs into.
template <class Step> void ignoringFailure(Step&& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

QSizeF screenTwips() {
    const QSize screen = platform::Desktop::get().screenSize();
    return QSizeF(screen.width() * double(TwipsPerPixel), screen.height() * double(TwipsPerPixel));
}

// A minimised buddy comes straight back, and says so.
void restoreIfMinimised(FrmMain& frm) {
    if (!frm.isMinimized())
        return;
    frm.setWindowState(frm.windowState() & ~Qt::WindowMinimized);
    frm.show();
    MdlMain::PlaySound(QStringLiteral("ANNOY"), QStringLiteral("None"));
}

} // namespace

void FrmMain::Tmr_Error_Timer() {
    ignoringFailure([this] { restoreIfMinimised(*this); });
    ignoringFailure([this] {
        if (leftTwips() < 0)
            moveTwips(2, topTwips());
    });
    ignoringFailure([this] {
        const float room = static_cast<float>(screenTwips().width() - widthTwips());
        if (room < leftTwips())
            moveTwips(room, topTwips());
    });
    ignoringFailure([this] {
        if (topTwips() < 0)
            moveTwips(leftTwips(), 2);
    });
    ignoringFailure([this] {
        const float room = static_cast<float>(screenTwips().height() - heightTwips());
        if (room < topTwips())
            moveTwips(leftTwips(), room);
    });
}

void FrmMain::Tmr_Float_Timer() {
    platform::Random& random = platform::Random::get();
    ignoringFailure([&] { random.reseed(); });
    if (!MdlMain::DockFree || MdlMain::GardenOn)
        return;
    ignoringFailure([this] { restoreIfMinimised(*this); });
    int dx = 0, dy = 0;
    ignoringFailure([&] { dy = static_cast<int>(std::floor(random.next() * 50 - 25)); });
    ignoringFailure([&] { dx = static_cast<int>(std::floor(random.next() * 50 - 25)); });
    ignoringFailure([&] { moveTwips(leftTwips() + dx, topTwips() + dy); });
    // Only an edge that has left the screen is caught here; the guard pulls in the rest.
    ignoringFailure([this] {
        if (leftTwips() < 0)
            moveTwips(2, topTwips());
    });
    ignoringFailure([this] {
        if (leftTwips() > screenTwips().width())
            moveTwips(screenTwips().width() - widthTwips(), topTwips());
    });
    ignoringFailure([this] {
        if (topTwips() < 0)
            moveTwips(leftTwips(), 2);
    });
    ignoringFailure([this] {
        if (topTwips() > screenTwips().height())
            moveTwips(leftTwips(), screenTwips().height() - heightTwips());
    });
}

} // namespace mallowkin
