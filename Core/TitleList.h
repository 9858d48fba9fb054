// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Desktop.h"

#include <QString>

#include <vector>

namespace mallowkin {

// One line of the title list: a window's title and the window it was read from.
struct ListedTitle {
    QString title;
    platform::WindowId window = 0;
};

// The window-title reactions' list box: the titles of the last scan, in enumeration order. It is
// never shown, so it is kept as plain data rather than a list widget, whose item views would be
// loaded and set up at every start for nothing.
class TitleList {
public:
    void clear() { items_.clear(); }
    void add(ListedTitle item) { items_.push_back(std::move(item)); }
    int count() const { return static_cast<int>(items_.size()); }
    // The item at `row`, 0 <= row < count().
    const ListedTitle& item(int row) const { return items_.at(static_cast<std::size_t>(row)); }

private:
    std::vector<ListedTitle> items_;
};

} // namespace mallowkin
