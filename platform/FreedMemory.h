// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// Hands the memory this program has freed back to the system. The allocator keeps freed blocks
// for the next request, and start-up frees much that a buddy idling all day never asks for
// again: without this it stays in the buddy's resident memory for good.
void releaseFreedMemory();

} // namespace platform
