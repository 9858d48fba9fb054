// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace builder {

// The folder Mallowkin reads buddy modules from, where Compile proposes to put a new one.
QString buddiesFolder();

} // namespace builder
