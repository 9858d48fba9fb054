// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawnIcon.h"

#include <QFile>

namespace {

struct Case {
    icons::Program program;
    const char* name;
};
const Case cases[] = {
    {icons::Program::Mallowkin, "mallowkin"},
    {icons::Program::Builder, "builder"},
    {icons::Program::Bramblet, "bramblet"},
};

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each program's icon carries every drawn size, each being the picture the package installs for
// its launcher, so that the window, the tray and the menu show one and the same picture.
TEST(ProgramIcons, EachProgramShowsItsInstalledDrawingAtEverySize) {
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_TRUE(icons::showsDrawnIcon(icons::programIcon(c.program), name));
        for (const int size : icons::drawnSizes()) {
            const QString file = QStringLiteral("%1-%2.png").arg(name).arg(size);
            const QByteArray installed = contents(QStringLiteral(MK_ICON_DIR "/") + file);
            EXPECT_FALSE(installed.isEmpty()) << file.toStdString();
            EXPECT_EQ(contents(QStringLiteral(":/icons/") + file), installed) << file.toStdString();
        }
    }
}

// Told apart at a glance: no two programs share a picture at any size.
TEST(ProgramIcons, TheThreeProgramsDifferAtEverySize) {
    for (const int size : icons::drawnSizes()) {
        for (const Case& a : cases) {
            for (const Case& b : cases) {
                if (a.program == b.program)
                    continue;
                EXPECT_NE(icons::programIcon(a.program).pixmap(size, size).toImage(),
                          icons::programIcon(b.program).pixmap(size, size).toImage())
                    << a.name << " and " << b.name << " at " << size;
            }
        }
    }
}

// Sizes between the drawn ones, beyond them, and the other modes come out as the toolkit's own
// icon of all the drawn pictures gives them: the program icon reads its pictures as they are
// asked for, and must choose, scale and tint them the same.
TEST(ProgramIcons, EverySizeAndModeAsTheToolkitsIconOfTheDrawings) {
    QIcon toolkits;
    for (const int size : icons::drawnSizes())
        toolkits.addFile(QStringLiteral(":/icons/mallowkin-%1.png").arg(size), QSize(size, size));
    const QIcon program = icons::programIcon(icons::Program::Mallowkin);
    EXPECT_EQ(program.availableSizes(), toolkits.availableSizes());
    const QSize sizes[] = {{12, 12}, {20, 20}, {24, 24}, {40, 30}, {100, 100}, {300, 300}};
    for (const QSize& size : sizes) {
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
            EXPECT_EQ(program.actualSize(size, mode), toolkits.actualSize(size, mode)) << size.width();
            EXPECT_EQ(program.pixmap(size, mode).toImage(), toolkits.pixmap(size, mode).toImage())
                << size.width() << "x" << size.height() << " in mode " << mode;
        }
    }
}
