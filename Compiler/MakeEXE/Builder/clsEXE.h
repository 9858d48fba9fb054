// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Class1.h"

// The builder's name for the shared profile-and-payload class.
using clsEXE = tansy::Class1;
