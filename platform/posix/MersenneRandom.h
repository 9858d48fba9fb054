// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "../Random.h"

#include <random>

namespace platform {

class MersenneRandom : public Random {
public:
    MersenneRandom();
    void reseed() override;
    // A uniform double between 0 and 1, drawn from engine_ through a fresh distribution.
    double next() override;

private:
    std::mt19937 engine_;
};

} // namespace platform
