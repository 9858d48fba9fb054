// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MdlMain.h"
#include "ModuleStart.h"

#include "platform/Process.h"

#include <QString>
#include <optional>
#include <string>

// What the files of the MdlMain module share among themselves and nobody else needs: the state
// behind start-up and the error report, and the few helpers every one of them calls. The state
// itself is defined in MdlMain.cpp, which also resets it for tests.
namespace mallowkin::MdlMain::internal {

// The standing rest frame: the first picture shown and the one the buddy comes back to.
inline const QString StandingRestFrame = QStringLiteral("\\Buddies\\Images\\Normal/Blink/0.gif");

inline const QString CRLF = QStringLiteral("\r\n");

// How long PlaySound and StopSound wait, events processed, once the sound has been sent.
inline constexpr std::int32_t SoundWaitMs = 200;

// The stored module, when it was not the default one and failed at start-up: once the report is
// on disk, the default buddy is stored for the next start, and the report names the module.
// The module file itself stays. Empty otherwise.
extern QString fallBackFrom;
// Set while an error report waits for the user.
extern bool reportShowing;

// An unpacking that UnpackAhead started before the toolkit was set up, for start-up to take over.
struct UnpackRun {
    ModuleCommand command;
    platform::Process::Id id;
};
extern std::optional<UnpackRun> unpackAhead;

// The program folder followed by a path literal written with "\" or "/".
QString inFolder(const QString& literal);

QString setting(const QString& section, const QString& key, const QString& fallback);

// A save that fails is reported at once, naming the settings file; the program then ends.
void saveSetting(const QString& section, const QString& key, const QString& value);

// Numbers in the log and the settings: whole numbers without a fraction.
QString numberText(double value);

// Unpacks the buddy of the module `name` in the Buddies folder; throws VbError when it cannot
// (BuddyUnpacking.cpp).
void startBuddyModule(const std::string& name);
// The file the module `name` is started from, or `name` itself when it is no plain module name.
QString moduleFileOf(const QString& name);

} // namespace mallowkin::MdlMain::internal
