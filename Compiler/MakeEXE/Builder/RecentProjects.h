// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace builder {

// The projects opened or saved last, newest first, kept in Builder's settings so that the list
// outlives the window: section "Recent", keys "1" to "8".
class RecentProjects {
public:
    static constexpr int Most = 8;

    // The stored list, without empty entries or repeats.
    QStringList files() const;
    // Puts `path` first, dropping an older entry of the same file and the oldest beyond Most.
    void add(const QString& path);
    void remove(const QString& path);

private:
    void store(const QStringList& files);
};

} // namespace builder
