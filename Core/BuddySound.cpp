// SPDX-License-Identifier: GPL-3.0-or-later
#include "MdlMain.h"
#include "MdlMainInternal.h"

#include "platform/NativePath.h"
#include "platform/Sound.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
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
    const QString path = folder == QLatin1String("None")
                             ? inFolder(QStringLiteral("\\Buddies\\Sounds\\") + name + QStringLiteral(".wav"))
                             : QString::fromStdString(platform::nativePath((folder + name).toStdString()));
    return "\"" + trimBlanks(path).toStdString() + "\"";
}

// With MALLOWKIN_SOUND_CUES naming a file, each sound asked for adds a line "NAME NANOSECONDS" to
// it, the real-time clock at that moment, so that a measurement can set the moment a sound is heard
// against the moment it was asked for. Off (and no cost beyond one look) when unset.
void noteCue(const QString& name) {
    static const char* const cues = std::getenv("MALLOWKIN_SOUND_CUES");
    if (!cues || !*cues)
        return;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    if (FILE* out = std::fopen(cues, "a")) {
        std::fprintf(out, "%s %lld\n", name.toUtf8().constData(),
                     static_cast<long long>(std::chrono::nanoseconds(now).count()));
        std::fclose(out);
    }
}

} // namespace

void PlaySound(const QString& name, const QString& folder) {
    reportingErrors(QStringLiteral("Play Sound"), [&] {
        if (!SoundOn)
            return;
        noteCue(name);
        const std::string device = soundDevice(name, folder);
        platform::Sound& sound = platform::Sound::get();
        sound.sendString("close " + device);
        sound.sendString("open " + device);
        sound.sendString("play " + device);
        WaitMs(SoundWaitMs);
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
        WaitMs(SoundWaitMs);
    });
}

} // namespace mallowkin::MdlMain
