// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace builder {

// After a compile: says where the module was written and offers to make it the buddy Mallowkin
// shows. Mallowkin names its buddy by file name alone and finds it in its Buddies folder, so a
// module written elsewhere is offered to be copied there first; a module of the same name that
// is there already is never replaced. Every outcome is told in a message.
void offerAsBuddy(const QString& module);

// The setting that names Mallowkin's buddy: application, section and key.
inline const QString MallowkinApp = QStringLiteral("Mallowkin");
inline const QString BuddySection = QStringLiteral("File");
inline const QString BuddyKey = QStringLiteral("EXEname");

} // namespace builder
