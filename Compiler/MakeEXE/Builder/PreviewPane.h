// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DescriptionChoices.h"
#include "PreviewSequence.h"
#include "SlotTree.h"

#include "platform/Timer.h"

#include <QString>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace builder {

class ClockLabelPlacer;

// The selected slot's side of the window: the path of its file, its picture or why there is
// none, and Play, which runs the set the slot belongs to with the buddy's timing, or plays the
// slot's sound through the sound service the buddies use. The clock picture carries the hour
// label as the buddy shows it, for the maker to drag into place; an empty slot that is filled
// from another picture (the clock picture always, since the label needs a picture to stand on)
// shows that picture.
class PreviewPane {
public:
    // The captions over the path box and over the preview, which name a picture or a sound.
    struct Captions {
        QLabel* path;
        QLabel* preview;
    };
    // `path` is the path box, `picture` the preview, `message` the line over the preview that
    // says why there is no picture, `play` the Play button.
    PreviewPane(const SlotTree& tree, QLineEdit* path, QLabel* picture, QLabel* message, QPushButton* play,
                Captions captions);

    // Shows node `index` (1-based) as the selected one.
    void show(int index);
    // Puts a file just chosen in the path box.
    void showPath(const QString& path);
    // Empties the path box and the preview, as a new project starts.
    void reset();
    // Plays, or stops, the set or the sound of the selected slot.
    void playOrStop();
    // Stops a play or a sound, back to the selected slot.
    void stop();
    bool playing() const { return previewTimer_.enabled() || !soundDevice_.empty(); }
    // The slot whose picture the preview shows, 0 for none.
    int shownSlot() const { return previewSlot_; }
    // Keeps the message centred across the preview, and the clock label on its picture, as the
    // preview's size changes.
    void placeMessage();
    // Told where the maker dropped the clock label.
    void onLabelPlaced(std::function<void(LabelPlace)> placed) { labelPlaced_ = std::move(placed); }
    // The clock label over the preview.
    const ClockLabelPlacer& clockLabel() const { return *clockLabel_; }

private:
    void clearPreview();
    // The file slot `index` shows: its own, or the picture that fills it; empty for none.
    std::string shownFile(int index) const;
    // Shows slot `index`'s picture; false, with the reason shown, when it has none.
    bool showPicture(int index);
    void nextPreviewStep();
    void playSound();
    void stopSound();

    const SlotTree& tree_;
    QLineEdit* Text1;
    QLabel* Picture2;
    QLabel* Label1;
    QPushButton* Play;
    Captions captions_;
    int shownIndex_ = 0;
    int previewSlot_ = 0;
    std::vector<PreviewStep> steps_;
    std::size_t step_ = 0;
    platform::Timer previewTimer_{0, false, std::string()};
    // The quoted device of the sound playing, empty when none is.
    std::string soundDevice_;
    int clockSlot_;
    ClockLabelPlacer* clockLabel_; // a child of the preview
    std::function<void(LabelPlace)> labelPlaced_;
};

} // namespace builder
