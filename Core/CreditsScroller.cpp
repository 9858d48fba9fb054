// SPDX-License-Identifier: GPL-3.0-or-later
#include "CreditsScroller.h"

#include "platform/VbError.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

namespace mallowkin::credits {

namespace {
// The VbError number divide raises for a zero divisor.
constexpr int DivisionByZero = 11;

// vbInt rounds first, halves to even, and then the 16-bit range is checked. 32767.5 rounds to
// 32768 and raises 6.
std::int16_t toInt16(double value) {
    const std::int32_t v = vbInt(value);
    if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
        throw platform::VbError::standard(platform::vberr::Overflow);
    return static_cast<std::int16_t>(v);
}

// Only an exact zero is refused; a tiny divisor gives a huge quotient, which toInt16 or vbInt then
// rejects.
double divide(double a, double b) {
    if (b == 0)
        throw platform::VbError::standard(DivisionByZero);
    return a / b;
}

// For 0x00336699 the channels are red 153, green 102 and blue 51.
int red(VbColour c) { return static_cast<int>(c % 256); }
int green(VbColour c) { return static_cast<int>((c & 0xFF00) / 256); }
int blue(VbColour c) { return static_cast<int>((c & 0xFF0000) / 65536); }
} // namespace

std::int32_t vbInt(double value) {
    // 2147483647.5 would round to the even 2147483648 and is refused, while -2147483648.5 rounds
    // to -2147483648 and is kept. NaN and infinities are refused.
    if (!std::isfinite(value) || value >= 2147483647.5 || value < -2147483648.5)
        throw platform::VbError::standard(platform::vberr::Overflow);
    // The default rounding mode is to nearest with ties to even; nearbyint keeps it.
    return static_cast<std::int32_t>(std::nearbyint(value));
}

ColourRamp colourRamp(VbColour text, VbColour background) {
    ColourRamp ramp{};
    const int tr = red(text), tg = green(text), tb = blue(text);
    const int br = red(background), bg = green(background), bb = blue(background);
    // Each channel moves in a straight line from the background at k=0 to the text colour at
    // k=100. From 0 to 255 at k=50 this gives 127.5, which rounds to 128.
    auto part = [](int from, int to, int k) { return std::max(0, vbInt(from + k * (to - from) / 100.0)); };
    for (int k = 0; k < RampSize; ++k) {
        ramp[k] = static_cast<VbColour>(part(br, tr, k)) | static_cast<VbColour>(part(bg, tg, k)) << 8 |
                  static_cast<VbColour>(part(bb, tb, k)) << 16;
    }
    return ramp;
}

std::int16_t visibleLines(double boxHeight, double textHeightA) {
    return toInt16(divide(boxHeight, textHeightA) + 1);
}

Geometry measure(double boxHeight, double textHeightA) {
    Geometry g;
    g.visibleLines = visibleLines(boxHeight, textHeightA);
    g.lineHeight = toInt16(textHeightA);
    // With a box of 3000 and a line of 195, topFade is 600-195 = 405 and bottomStart is
    // 3000-405-390 = 2205. bottomFade is 3000-185-2205 = 610, giving factors of 100/610 and
    // 100/405. A box of 975 makes topFade 0 and raises 11.
    g.topFade = vbInt(boxHeight / 100 * 20 - g.lineHeight);
    g.bottomStart = vbInt(boxHeight - g.topFade - g.lineHeight - g.lineHeight);
    g.bottomFade = vbInt(boxHeight - (g.lineHeight - 10) - g.bottomStart);
    g.bottomFactor = divide(100, g.bottomFade);
    g.topFactor = divide(100, g.topFade);
    return g;
}

void Scroller::start(std::vector<std::string> lines, const Geometry& geometry, double boxHeight) {
    lines_ = std::move(lines);
    geometry_ = geometry;
    boxHeight_ = boxHeight;
    offset_ = 0;
    first_ = 0;
}

void Scroller::tick() {
    offset_ -= Step;
    // With a line of 195, the 49th tick brings the offset to -196, which resets it and moves to
    // the next line.
    if (offset_ < -geometry_.lineHeight) {
        offset_ = 0;
        ++first_;
        // For an empty list the bound is -1, so first_ falls back to 0 at every wrap.
        if (first_ > static_cast<int>(lines_.size()) - 1)
            first_ = 0;
    }
}

int Scroller::rampIndexAt(double position) const {
    int index;
    // The bottom zone is tested first and wins where the two zones overlap. In the 3000 example,
    // 2205 gives index 100 and 3000 gives -30, which is clamped to 0. In the top zone, 200 gives
    // 49, while 405 falls into the middle and gets -1.
    if (boxHeight_ > position && position > geometry_.bottomStart)
        index = vbInt((geometry_.bottomFade - (position - geometry_.bottomStart)) * geometry_.bottomFactor);
    else if (position < geometry_.topFade)
        index = vbInt(position * geometry_.topFactor);
    else
        return -1;
    return std::clamp(index, 0, RampSize - 1);
}

std::vector<DrawnLine> Scroller::frame() const {
    std::vector<DrawnLine> drawn;
    if (lines_.empty())
        return drawn;
    double running = offset_;
    for (int k = 1; k <= geometry_.visibleLines; ++k) {
        // k starts at 1, so the entry after first_ is drawn at the top, and entries wrap modulo
        // the list size.
        drawn.push_back({static_cast<int>((first_ + k) % lines_.size()), rampIndexAt(running)});
        running += geometry_.lineHeight;
    }
    return drawn;
}

bool isHeading(const std::string& line) { return line.find('?') != std::string::npos; }

// "?Team?" prints as "Team".
std::string printedText(const std::string& line) {
    std::string text = line;
    std::erase(text, '?');
    return text;
}

// A box 4001 wide with text 1500 wide gives 1250.5, which rounds to 1250.
std::int32_t centredLeft(double boxWidth, double textWidth) { return vbInt((boxWidth - textWidth) / 2); }

} // namespace mallowkin::credits
