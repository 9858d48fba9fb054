// SPDX-License-Identifier: GPL-3.0-or-later
#include "MdlMain.h"
#include "MdlMainInternal.h"

#include "platform/NativePath.h"
#include "platform/Sound.h"

#include <string>

namespace mallowkin::MdlMain {

using namespace internal;

namespace {

// Removes the blanks at both ends, and only blanks.
QString trimBlanks(const QString& text) {
    qsizetype start = 0, end = text.size();
    while (start < end && text[start] == QLatin1Char(' '))
        ++start;
    while (end > start && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

// The sound device of a wave file: `name` in the buddy's Sounds folder when `folder` is "None",
// else the file `name` in `folder`.
std::string soundDevice(const QString& name, const QString& folder) {
    const QString path =
        folder == QLatin1String("None")
            ? inFolder(QStringLiteral("\\Buddies\\Sounds\\") + name + QStringLiteral(".wav"))
            : QString::fromStdString(platform::nativePath((folder + name).toStdString()));
    return "\"" + trimBlanks(path).toStdString() + "\"";
}

} // namespace

void PlaySound(const QString& name, const QString& folder) {
    reportingErrors(QStringLiteral("Play Sound"), [&] {
        if (!SoundOn)
            return;
        const std::string device = soundDevice(name, folder);
        platform::Sound& sound = platform::Sound::get();
        sound.sendString("close " + device);
        sound.sendString("open " + device);
        sound.sendString("play " + device);
        WaitMs(200);
    });
}

void StopSound(const QString& name, const QString& folder) {
    reportingErrors(QStringLiteral("Play Sound"), [&] {
        if (!SoundOn)
            return;
        const std::string device = soundDevice(name, folder);
        platform::Sound& sound = platform::Sound::get();
        sound.sendString("stop " + device);
        sound.sendString("close " + device);
        WaitMs(200);
    });
}

} // namespace mallowkin::MdlMain
