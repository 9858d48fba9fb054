// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>

namespace builder {

// File names travel as the bytes the file system uses; the window shows them as text.
inline std::string native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}
inline QString display(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

} // namespace builder
