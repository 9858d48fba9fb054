#include "MdlMain.h"

#include "platform/RealPlatform.h"
#include "platform/x11/X11Session.h"

#include <QApplication>

int main(int argc, char** argv) {
    if (!platform::openX11Session("Bramblet", argc, argv))
        return 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Bramblet"));
    QApplication::setApplicationVersion(QStringLiteral(BRAMBLET_VERSION_TEXT));
    // The buddy window is a tool window; the program ends only when the buddy window unloads.
    QApplication::setQuitOnLastWindowClosed(false);
    platform::installRealPlatform();
    bramblet::MdlMain::Startup();
    return QApplication::exec();
}
