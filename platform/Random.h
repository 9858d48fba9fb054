// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Service.h"

namespace platform {

// The random source: reseeded from the clock, uniform numbers in [0, 1).
class Random : public Service<Random> {
public:
    virtual void reseed() = 0;
    virtual double next() = 0;
};

} // namespace platform
