// SPDX-License-Identifier: GPL-3.0-or-later
// Builder: the buddy maker. With --compile it works without any window (see --help).
#include "BatchMode.h"
#include "FrmSplash.h"
#include "ModuleImport.h"
#include "frmMain.h"

#include "platform/ProgramInfo.h"
#include "platform/RealPlatform.h"

#include <QApplication>
#include <iostream>
#include <unistd.h>

int main(int argc, char* argv[]) {
    const std::string command = platform::commandName("Builder");
    if (const auto answered = platform::answerInfoRequest(argc, argv, "Builder", MK_VERSION_TEXT,
                                                          builder::usage(command), stdout))
        return *answered;
    // Decided before any toolkit start-up, so that batch mode needs no display.
    const builder::CommandLine line = builder::parseCommandLine(argc, argv);
    switch (line.mode) {
    case builder::CommandLine::Mode::Help:
        std::cout << builder::usage(command);
        return 0;
    case builder::CommandLine::Mode::Wrong:
        std::cerr << command << ": " << line.error << "\n\n" << builder::usage(command);
        return 1;
    case builder::CommandLine::Mode::Compile:
        // Progress is written over in place only where someone watches it.
        return builder::compileInBatch(line.project, line.output, std::cerr, ::isatty(STDERR_FILENO) == 1,
                                       line.fillMissing);
    case builder::CommandLine::Mode::FromFolder:
        return builder::projectFromFolderInBatch(line.folder, line.output, std::cerr, line.fillMissing);
    case builder::CommandLine::Mode::Windows:
        break;
    }

    if (!platform::openX11Session("Builder", argc, argv))
        return 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Builder"));
    platform::installRealPlatform();
    FrmSplash splash;
    const std::unique_ptr<frmMain> window = splash.run();
    // A project, or a module (also under another name than *.exe), which opens as a new project.
    if (!line.project.empty() && builder::isBuddyModule(line.project))
        window->openModuleFile(QString::fromLocal8Bit(line.project.c_str()));
    else if (!line.project.empty())
        window->openProjectFile(QString::fromLocal8Bit(line.project.c_str()));
    return QApplication::exec();
}
