// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mallowkin {

// The arithmetic of the about window's credits: a list of lines that rises through a box,
// fading in at the bottom and out at the top. Everything is in twips, the box's drawing unit.
// Conversions to integers take the nearest integer, a half going to the even neighbour.
namespace credits {

// The integer conversion of the original language: nearest, halves to even.
std::int32_t vbInt(double value);

// A 32-bit colour as the original stores it: red in the low byte, then green, then blue.
using VbColour = std::uint32_t;
inline constexpr int RampSize = 101;
using ColourRamp = std::array<VbColour, RampSize>;

// Index 0 is the background colour, index 100 the text colour, evenly between.
ColourRamp colourRamp(VbColour text, VbColour background);

// What the box's size and font give.
struct Geometry {
    std::int16_t visibleLines = 0;
    std::int16_t lineHeight = 0;
    std::int32_t topFade = 0;
    std::int32_t bottomStart = 0;
    std::int32_t bottomFade = 0;
    double bottomFactor = 0;
    double topFactor = 0;
};

// Lines drawn per tick for a box `boxHeight` high whose font writes "A" `textHeightA` high.
std::int16_t visibleLines(double boxHeight, double textHeightA);
// The whole geometry; throws VbError 11 "Division by zero" when a fade zone is empty and
// 6 "Overflow" when a value leaves its 16-bit field.
Geometry measure(double boxHeight, double textHeightA);

// Where a line prints and in which colour.
struct DrawnLine {
    int entry = 0;      // index into the line list
    int rampIndex = -1; // index into the colour ramp, -1 for the normal text colour
};

// The scrolling state: which line is first and how far the list has risen.
class Scroller {
public:
    static constexpr std::int16_t Step = 4;

    // Starts over with `lines` (the blank lead-in already in front) and `geometry`.
    void start(std::vector<std::string> lines, const Geometry& geometry, double boxHeight);

    // One tick: rise by the step; a line that has left the top makes the next one first,
    // and after the last line the list starts again from its first.
    void tick();
    // The lines of this tick, top to bottom, with their colours; drawing starts at offset().
    std::vector<DrawnLine> frame() const;
    // The ramp index for a line whose top is at `position`, or -1 in the middle zone.
    int rampIndexAt(double position) const;

    std::int32_t offset() const { return offset_; }
    std::int16_t firstLine() const { return first_; }
    const std::vector<std::string>& lines() const { return lines_; }
    const Geometry& geometry() const { return geometry_; }

private:
    std::vector<std::string> lines_;
    Geometry geometry_;
    double boxHeight_ = 0;
    std::int32_t offset_ = 0;
    std::int16_t first_ = 0;
};

// A line starting with or containing "?" is a heading: drawn bold and underlined without its
// question marks.
bool isHeading(const std::string& line);
std::string printedText(const std::string& line);

// Left edge that centres a line `textWidth` wide in a box `boxWidth` wide.
std::int32_t centredLeft(double boxWidth, double textWidth);

} // namespace credits
} // namespace mallowkin
