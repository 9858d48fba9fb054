// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace mallowkin::MdlMain {

// A buddy module given on the command line, as a file manager's "Open with" gives it: the
// argument that names a file opening with a module's header, and the other arguments, in which
// the words (debug, remove) are looked for, so that a path never reads as one.
struct OpenWithArguments {
    QString module;      // empty when no argument is a module
    QString commandLine; // the other arguments as one text
};
OpenWithArguments splitOpenWith(const QStringList& arguments);

// Asks whether the module is to be the buddy; on yes it is copied among the user's own buddies
// (never over another file of that name: one with the same bytes is taken as it is) and started
// as Change Buddy starts one, stored once it runs. Returns false when it started nothing (the
// answer was no, another Mallowkin runs, the copy failed or the module did not start), each
// told in a message; the caller then starts as usual, with the buddy from before.
bool StartWithModule(const QString& commandLine, const QString& modulePath);

} // namespace mallowkin::MdlMain
