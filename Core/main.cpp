// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrmMenu.h"
#include "MdlMain.h"
#include "OpenWith.h"

#include "platform/FreedMemory.h"
#include "platform/ProgramInfo.h"
#include "platform/RealPlatform.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

namespace {
// After "Usage: " and the command's name, which differs installed (platform::commandName).
const char* const Usage =
    " [debug] [remove] [MODULE]\n"
    "Shows the desktop buddy chosen in Change Buddy (the default buddy at first).\n"
    "Given a buddy module (NAME.exe), it asks whether that is to be the buddy.\n"
    "\n"
    "  debug      keep a status snapshot in Debug.log\n"
    "  remove     clear the unpacked buddy before its module unpacks it again\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "The words are found anywhere in the command line. Mallowkin runs once per user: a\n"
    "second start says so and brings the running buddy forward.\n";

// The program's arguments, without the toolkit's own options once it has taken them: a buddy
// module among them (as "Open with" gives one), and the rest as one text.
mallowkin::MdlMain::OpenWithArguments arguments(int argc, char** argv) {
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    return mallowkin::MdlMain::splitOpenWith(words);
}

} // namespace

int main(int argc, char** argv) {
    if (const auto answered =
            platform::answerInfoRequest(argc, argv, "Mallowkin", MK_VERSION_TEXT,
                                        "Usage: " + platform::commandName("Mallowkin") + Usage, stdout))
        return *answered;
    if (!platform::openX11Session("Mallowkin", argc, argv))
        return 1;
    // The stored buddy unpacks while the toolkit sets up. The words are looked for anywhere in
    // the command line, as one text.
    platform::installEarlyPlatform();
    // A module given to open may become the buddy: the stored one is not unpacked ahead then.
    if (arguments(argc, argv).module.isEmpty())
        mallowkin::MdlMain::UnpackAhead(arguments(argc, argv).commandLine);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mallowkin"));
    QApplication::setApplicationVersion(QStringLiteral(MK_VERSION_TEXT));
    // The buddy window is a tool window and the program ends only through ShutdownBuddy.
    QApplication::setQuitOnLastWindowClosed(false);
    platform::installRealPlatform();

    // The context menu and the windows it opens join the runtime before it starts.
    mallowkin::FrmMenu::connectToRuntime();
    const auto given = arguments(argc, argv);
    if (given.module.isEmpty() || !mallowkin::MdlMain::StartWithModule(given.commandLine, given.module))
        mallowkin::MdlMain::Startup(given.commandLine);
    // What start-up freed goes back to the system once the buddy is on the screen.
    QTimer::singleShot(0, [] { platform::releaseFreedMemory(); });
    return QApplication::exec();
}
