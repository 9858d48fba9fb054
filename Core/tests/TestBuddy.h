// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <string>

namespace testbuddy {

// Writes `image` as a GIF (Qt reads GIFs but does not write them). Colours are mapped to a
// palette of at most 128 entries taken from the image itself.
void writeGif(const std::string& path, const QImage& image);

// A tiny WAV of `ms` milliseconds.
void writeWav(const std::string& path, int ms);

// A frame of the test buddy: a pure-green background with a figure whose look tells the frame
// apart (`mark` changes the figure's colour), plus one pixel of green 254 at (1, 1).
QImage frame(int width, int height, int mark);

// What the description file says.
struct Description {
    int widthTwips = 1200; // 80 px
    int heightTwips = 900; // 60 px
    // [Picture] Width and Height as written, when they differ from the pictures' size.
    std::string widthText, heightText;
    std::string flyIn = "False";
    std::string timeTop = "40";
    std::string timeLeft = "15";
    std::string dockHeight = "120";
    std::string shutDownTime = "300";
    std::string words = "Notes|Terminal";
    bool withTimeTop = true;
};

// Writes the asset tree and Settings.ini of a test buddy under `buddiesFolder` (the program
// folder's "Buddies"): every frame, the three pictures, the event sounds.
void writeBuddy(const std::string& buddiesFolder, const Description& description = {});

} // namespace testbuddy
