// SPDX-License-Identifier: GPL-3.0-or-later
#include "FreedMemory.h"

#include <cstdlib> // defines __GLIBC__ where it applies

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void releaseFreedMemory() {
#if defined(__GLIBC__)
    // Not only the heap's free top: free pages inside it are given back as well.
    malloc_trim(0);
#endif
}

} // namespace platform
