// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace mallowkin {

// The buddy's garden: an empty borderless window kept for a garden that does not exist yet.
// Nothing loads or shows it.
class FrmGarden : public QWidget {
public:
    FrmGarden();
};

} // namespace mallowkin
