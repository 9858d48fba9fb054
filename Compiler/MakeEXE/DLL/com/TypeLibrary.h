// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Tansylib.h"

namespace tansy::com {

// The type library of Tansylib as constant data; the dispatch code binds names and arguments
// from the same table that clients read through DllGetTypeLibrary.
const TLIB_LIBRARY& typeLibrary();
const TLIB_INTERFACE& class1Interface();

} // namespace tansy::com
