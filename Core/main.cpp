#include "FrmMenu.h"
#include "MdlMain.h"

#include "platform/RealPlatform.h"
#include "platform/x11/X11Session.h"

#include <QApplication>

int main(int argc, char** argv) {
    if (!platform::openX11Session("Mallowkin", argc, argv))
        return 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mallowkin"));
    QApplication::setApplicationVersion(QStringLiteral(MK_VERSION_TEXT));
    // The buddy window is a tool window and the program ends only through ShutdownBuddy.
    QApplication::setQuitOnLastWindowClosed(false);
    platform::installRealPlatform();

    // The words are looked for anywhere in the command line, as one text.
    QStringList words = QApplication::arguments();
    words.removeFirst();
    // The context menu and the windows it opens join the runtime before it starts.
    mallowkin::FrmMenu::connectToRuntime();
    mallowkin::MdlMain::Startup(words.join(QLatin1Char(' ')));
    return QApplication::exec();
}
