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
