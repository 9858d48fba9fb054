// SPDX-License-Identifier: GPL-3.0-or-later
#include "BuddiesFolder.h"

#include "platform/NativePath.h"

namespace builder {

QString buddiesFolder() {
    // The folder Mallowkin reads its modules from: beside the programs in a program folder of
    // one's own, the user's own Buddies folder when installed.
    return QString::fromStdString(platform::inProgramFolder("Buddies"));
}

} // namespace builder
