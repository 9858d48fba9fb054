// SPDX-License-Identifier: GPL-3.0-or-later
#include "DescriptionBounds.h"

#include "Description.h"
#include "buddywindow/PictureFile.h"
#include "platform/NativePath.h"
#include "platform/VbError.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace mallowkin {

namespace {

// Picture and desktop sizes are in pixels and the settings are in twips; this factor converts
// between them.
constexpr double TwipsPerPixel = 15;

// Whole numbers in full; others with no more digits than a single-precision value holds.
std::string numberText(double value) {
    // The 1e15 bound keeps the long long conversion exact. 3000 prints as "3000", 12.5 as "12.5"
    // and 1/3 as "0.3333333".
    if (std::fabs(value) < 1e15 && value == std::trunc(value))
        return std::to_string(static_cast<long long>(value));
    return QString::number(value, 'g', 7).toStdString();
}

// This always throws error 380, in the form "Invalid property value: [Picture] Width=0 cannot be
// used: " followed by the rule.
[[noreturn]] void unusable(const std::string& what, double value, const std::string& rule) {
    throw platform::VbError(
        380, "", "Invalid property value: " + what + "=" + numberText(value) + " cannot be used: " + rule);
}

// Whether `value` lies in [low, high]; false for a value that is no number.
bool within(double value, double low, double high) {
    // Every comparison with NaN is false, so a NaN value never lies within any range.
    return value >= low && value <= high;
}

// The limit of one side of the picture, and the words that say where it comes from.
std::pair<int, std::string> pictureLimit(int largestPicture, int desktop, const char* measure) {
    // A desktop size of zero or less counts as unknown. The desktop replaces the picture as the
    // limit only when it is smaller.
    if (desktop > 0 && desktop < largestPicture)
        return {desktop, "the desktop is " + std::to_string(desktop) + " pixels " + measure};
    return {largestPicture,
            "the buddy's largest picture is " + std::to_string(largestPicture) + " pixels " + measure};
}

void checkPictureSide(const char* key, float twips, int largestPicture, int desktop, const char* measure) {
    const auto [limit, because] = pictureLimit(largestPicture, desktop, measure);
    // The window takes the nearest whole pixel.
    const double pixels = twips / TwipsPerPixel;
    // The window rounds to a whole pixel, so 0.5 up to just under limit+0.5 is accepted. With a
    // limit of 128, 7 twips (0.47 px) is refused, 1927 twips (128.47 px) passes, and 1927.5 twips
    // (128.5 px) is refused.
    if (!within(pixels, 0.5, limit + 0.5 - 1e-9))
        unusable(std::string("[Picture] ") + key, twips,
                 "the window would be " + numberText(pixels) + " pixels " + measure +
                     ", and it may be 1 to " + std::to_string(limit) + " (" + because + ")");
}

} // namespace

DescriptionBounds DescriptionBounds::ofUnpackedBuddy() {
    DescriptionBounds bounds;
    const QString images = QString::fromStdString(platform::inProgramFolder("\\Buddies\\Images\\"));
    QStringList pictures = {QStringLiteral("Rnd/Fly.gif"), QStringLiteral("Rnd/Time.gif"),
                            QStringLiteral("Rnd/Sleep.gif")};
    // These add 2 poses by 2 moves by 5 frames, 20 pictures, to the three Rnd ones, 23 in all.
    for (const char* pose : {"Normal", "Sit"})
        for (const char* move : {"Blink", "Breathe"})
            for (int frame = 0; frame <= 4; ++frame)
                pictures << QStringLiteral("%1/%2/%3.gif")
                                .arg(QLatin1String(pose), QLatin1String(move))
                                .arg(frame);
    for (const QString& picture : pictures) {
        // The header only: nothing is decoded here.
        const QSize size = buddywindow::pictureSize(images + picture);
        // Pictures that cannot be read are skipped. expandedTo grows each side on its own, so the
        // width and the height may come from different pictures.
        if (size.isValid())
            bounds.largestPicture = bounds.largestPicture.expandedTo(size);
    }
    // With no primary screen, desktop keeps its initial value.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        bounds.desktop = screen->virtualSize();
    return bounds;
}

void DescriptionBounds::checkPictureSize(float widthTwips, float heightTwips) const {
    checkPictureSide("Width", widthTwips, largestPicture.width(), desktop.width(), "wide");
    checkPictureSide("Height", heightTwips, largestPicture.height(), desktop.height(), "high");
}

void DescriptionBounds::checkLabelPlace(float left, float top) const {
    const int width = largestPicture.width(), height = largestPicture.height();
    // With a largest picture 100 wide, Left may be anything from -100 to 100, and 101 is refused.
    if (!within(left, -width, width))
        unusable("[Time] Left", left,
                 "the clock label may stand " + std::to_string(width) +
                     " pixels at most from the picture's left edge (its largest picture's width)");
    if (!within(top, -height, height))
        unusable("[Time] Top", top,
                 "the clock label may stand " + std::to_string(height) +
                     " pixels at most from the picture's top edge (its largest picture's height)");
}

void DescriptionBounds::checkDockHeight(std::int32_t twips) const {
    // When no desktop size is known, any dock height passes.
    if (desktop.isEmpty())
        return;
    // For a desktop 1080 high, the limit is 16200 twips either way.
    const double limit = desktop.height() * TwipsPerPixel;
    if (!within(twips, -limit, limit))
        unusable("[Dock] Height", twips,
                 "a buddy may sink onto a window or float above it by " + numberText(limit) +
                     " twips at most (the desktop's height)");
}

void checkShutDownTime(std::int32_t ms) {
    constexpr auto Longest = extractor::MaxShutDownMs;
    // A negative wait is refused as well as one above the longest.
    if (!within(ms, 0, Longest))
        unusable("[Misc] ShutDownTime", ms,
                 "Close waits 0 to " + std::to_string(Longest) + " milliseconds for the closing sound");
}

void checkStoredPlace(float leftTwips, float topTwips) {
    // The range is -491520 to 491505 twips. Left is checked before Top, so when both are out of
    // range Left is the one reported.
    constexpr double Low = -32768 * TwipsPerPixel, High = 32767 * TwipsPerPixel;
    for (const auto& [key, value] : {std::pair{"Form/Left", leftTwips}, std::pair{"Form/Top", topTwips}}) {
        if (!within(value, Low, High))
            unusable(std::string("the setting ") + key, value,
                     "a window's place is " + numberText(Low) + " to " + numberText(High) +
                         " twips (-32768 to 32767 pixels)");
    }
}

} // namespace mallowkin
