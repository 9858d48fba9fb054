// SPDX-License-Identifier: GPL-3.0-or-later
#include "MdlMain.h"

#include "platform/FreedMemory.h"
#include "platform/ProgramInfo.h"
#include "platform/RealPlatform.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

namespace {
// After "Usage: " and the command's name, which differs installed (platform::commandName).
const char* const Usage = "\n"
                          "Shows Bramblet, the small hedgehog, on the desktop. She runs once per user.\n"
                          "\n"
                          "  --help     show this text\n"
                          "  --version  show the version\n";
} // namespace

int main(int argc, char** argv) {
    if (const auto answered =
            platform::answerInfoRequest(argc, argv, "Bramblet", BRAMBLET_VERSION_TEXT,
                                        "Usage: " + platform::commandName("Bramblet") + Usage, stdout))
        return *answered;
    if (!platform::openX11Session("Bramblet", argc, argv))
        return 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Bramblet"));
    QApplication::setApplicationVersion(QStringLiteral(BRAMBLET_VERSION_TEXT));
    // The buddy window is a tool window; the program ends only when the buddy window unloads.
    QApplication::setQuitOnLastWindowClosed(false);
    platform::installRealPlatform();
    bramblet::MdlMain::Startup();
    // What start-up freed goes back to the system once the buddy is on the screen.
    QTimer::singleShot(0, [] { platform::releaseFreedMemory(); });
    return QApplication::exec();
}
