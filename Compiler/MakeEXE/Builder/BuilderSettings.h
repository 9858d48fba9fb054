// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace builder {

// Builder's own settings (the window's place, the recent projects), in the per-user settings
// store under the application name "Builder". Nothing here is worth stopping the program for: a
// settings file that cannot be read gives the fallback, and a write that fails is dropped.
QString readSetting(const QString& section, const QString& key, const QString& fallback = {});
// False when the value did not reach the store.
bool writeSetting(const QString& section, const QString& key, const QString& value);

// The window's size and place, and whether it was maximised, as it was when last closed.
void restoreWindowPlace(QWidget& window);
void saveWindowPlace(const QWidget& window);

} // namespace builder
