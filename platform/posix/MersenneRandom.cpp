// SPDX-License-Identifier: GPL-3.0-or-later
#include "MersenneRandom.h"

#include <chrono>

namespace platform {

MersenneRandom::MersenneRandom() { reseed(); }

void MersenneRandom::reseed() {
    // Seeded from the system clock's count since the epoch, narrowed to the engine's seed type;
    // two reseeds within one clock tick repeat the sequence.
    engine_.seed(static_cast<std::mt19937::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count()));
}

double MersenneRandom::next() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

} // namespace platform
