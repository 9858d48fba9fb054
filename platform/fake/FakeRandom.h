// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "../Random.h"

#include <deque>
#include <initializer_list>

namespace platform::fake {

// Hands out a scripted sequence of numbers; 0 once the script is used up.
class FakeRandom : public Random {
public:
    void script(std::initializer_list<double> values) { values_.insert(values_.end(), values); }
    void reseed() override { ++reseeds_; }
    double next() override {
        if (values_.empty())
            return 0.0;
        double v = values_.front();
        values_.pop_front();
        return v;
    }
    int reseeds() const { return reseeds_; }
    std::size_t left() const { return values_.size(); }

private:
    std::deque<double> values_;
    int reseeds_ = 0;
};

} // namespace platform::fake
