// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CreditsScroller.h"
#include "SkinnedForm.h"

#include "platform/Timer.h"

#include <QImage>

class chameleonButton;

namespace mallowkin {

// The box the credits are drawn in. It keeps its drawing in an image of its own, so the
// window repaints without waiting for the next scroll step.
class CreditsBox : public QWidget {
public:
    explicit CreditsBox(QWidget* parent);
    QImage& canvas() { return canvas_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage canvas_;
};

// The about window: credits that rise and fade in a black box, music while it is open, and a
// "&Donate" button that opens the project's web page.
class FrmAbout : public SkinnedForm, public SingleForm<FrmAbout> {
public:
    FrmAbout();

    void Form_Load() {}
    // Writes the credits and the music beside the program, starts the music, shows the window
    // and starts the credits.
    void ShowMe();
    static void Navigate(const QString& NavTo);
    // The project's web page, on the host the build was given; tests set another host.
    static QString projectPage();
    static QString& projectHost();
    // False for a host under a name reserved for examples and tests: no page to open there.
    static bool isRealHost(const QString& host);
    // False for an empty path or one naming a folder; otherwise whether a plain file is there.
    static bool FileExists(const QString& path);

    // One scroll step.
    void Timer1_Timer();

    CreditsBox* picCredits;
    platform::Timer Timer1{855, false, ""};
    chameleonButton* chameleonButton1; // &Donate
    chameleonButton* chameleonButton2; // &Close
    QLabel* closeSpot;

    const credits::Scroller& scroller() const { return scroller_; }
    const std::vector<std::int32_t>& xPositions() const { return x_; }
    const credits::ColourRamp& ramp() const { return ramp_; }

protected:
    void Form_Unload() override;

private:
    void startCredits();
    // Twips of the box's drawing; the box draws in its window's unit.
    double boxHeight() const;
    double boxWidth() const;

    credits::Scroller scroller_;
    std::vector<std::int32_t> x_;
    credits::ColourRamp ramp_{};
    credits::VbColour normalColour_ = 0xE0E0E0;
    QFont font_;
};

} // namespace mallowkin
