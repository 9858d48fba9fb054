// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewPane.h"

#include "BuddyDescription.h"
#include "ClockLabelPlacer.h"
#include "FileNames.h"
#include "FillTable.h"
#include "SlotTable.h"
#include "Twips.h"

#include "platform/Sound.h"

#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace builder {

namespace {

QImage withCheckerboard(const QImage& frame) {
    // The key colour is see-through on the desktop: show it as the usual checkerboard.
    QImage shown = frame.convertToFormat(QImage::Format_RGB32);
    // Only pure green is the key; the comparison drops the top byte, so alpha never matters.
    const QRgb key = qRgb(0, 255, 0);
    for (int y = 0; y < shown.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
        for (int x = 0; x < shown.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                line[x] = ((x / 8 + y / 8) % 2) ? qRgb(204, 204, 204) : qRgb(255, 255, 255);
    }
    return shown;
}

} // namespace

PreviewPane::PreviewPane(const SlotTree& tree, QLineEdit* path, QLabel* picture, QLabel* message,
                         QPushButton* play, Captions captions)
    : tree_(tree), Text1(path), Picture2(picture), Label1(message), Play(play), captions_(captions),
      clockSlot_(extractor::slotOfAsset(extractor::asset::ClockPicture)),
      clockLabel_(new ClockLabelPlacer(picture, [this](LabelPlace place) {
          // The placer may report a drop before onLabelPlaced has set a handler, so an empty
          // handler is skipped.
          if (labelPlaced_)
              labelPlaced_(place);
      })) {
    // Each tick moves the play one frame; the timer is created stopped and is started only by
    // playOrStop.
    previewTimer_.onTimer([this] { nextPreviewStep(); });
}

std::string PreviewPane::shownFile(int index) const {
    const SlotNode& node = tree_.node(index);
    // A slot with its own file, a sound slot or a set shows its own tag as it is, even when that
    // tag is empty; only an empty picture slot can borrow another picture.
    if (!node.tag.empty() || tree_.isSound(index) || tree_.hasChildren(index))
        return node.tag;
    // An empty slot borrows only when it is marked filled, or when it is the clock slot, which
    // always needs a picture to carry its label.
    return node.filled || index == clockSlot_ ? filledFile(tree_, index, {}) : std::string();
}

void PreviewPane::show(int index) {
    // Stopped first, so that a play or a sound from the previous slot does not run on over the new
    // one.
    stop();
    shownIndex_ = index;
    const bool sound = tree_.isSound(index);
    captions_.path->setText(sound ? QStringLiteral("Sound path:") : QStringLiteral("Picture path:"));
    captions_.preview->setText(sound ? QStringLiteral("Sound:") : QStringLiteral("Picture:"));
    Play->setToolTip(sound ? QStringLiteral("Listen to this slot's sound")
                           : QStringLiteral("Play the frames of this slot's set with the buddy's timing"));
    // A sound can play only once the slot has a file; a picture slot only when it belongs to a set
    // that has an animation.
    Play->setEnabled(sound ? !tree_.node(index).tag.empty() : !previewSequence(tree_, index).empty());
    if (tree_.hasChildren(index)) {
        Label1->setText(QStringLiteral("No type selected"));
        Label1->show();
        clearPreview();
        return;
    }
    const std::string& tag = tree_.node(index).tag;
    if (shownFile(index).empty()) {
        clearPreview();
        Label1->setText(QStringLiteral("No picture available"));
        Text1->clear();
        Label1->show();
        return;
    }
    // The path box shows the slot's own file, which stays empty when the picture shown is a
    // borrowed one.
    Text1->setText(display(tag));
    // A sound, a missing file or a damaged picture has no preview, and says so.
    showPicture(index);
}

void PreviewPane::showPath(const QString& path) {
    Text1->setText(path);
}

void PreviewPane::reset() {
    clearPreview();
    Text1->clear();
}

void PreviewPane::clearPreview() {
    Picture2->setPixmap(QPixmap());
    previewSlot_ = 0;
    clockLabel_->hide();
}

bool PreviewPane::showPicture(int index) {
    const std::string file = shownFile(index);
    QImageReader reader(display(file));
    // An empty name is never read, so it gives a null image and the no-picture message.
    const QImage picture = file.empty() ? QImage() : reader.read();
    if (picture.isNull()) {
        clearPreview();
        Label1->setText(QStringLiteral("No picture available"));
        Label1->show();
        return false;
    }
    Label1->hide();
    Picture2->setPixmap(QPixmap::fromImage(withCheckerboard(picture)));
    // Set only once a picture is really on screen, so shownSlot() stays 0 after any failure.
    previewSlot_ = index;
    if (index == clockSlot_)
        clockLabel_->showOn(picture.size(),
                            labelPlaceOn(tree_.description, picture.width(), picture.height()));
    else
        clockLabel_->hide();
    return true;
}

void PreviewPane::playOrStop() {
    if (playing()) {
        stop();
        return;
    }
    if (shownIndex_ > 0 && tree_.isSound(shownIndex_)) {
        playSound();
        return;
    }
    // Copied, so that the play runs on even if the tree changes meanwhile; the first frame shows
    // at once with its own wait.
    steps_ = previewSequence(tree_, shownIndex_);
    if (steps_.empty())
        return;
    step_ = 0;
    showPicture(steps_.front().slot);
    previewTimer_.setInterval(steps_.front().waitMs);
    previewTimer_.setEnabled(true);
    Play->setText(QStringLiteral("&Stop"));
}

void PreviewPane::nextPreviewStep() {
    if (steps_.empty())
        return;
    // Wraps to the start, so the set loops until it is stopped: a five-frame blink has ten steps,
    // and after step 9 comes step 0.
    step_ = (step_ + 1) % steps_.size();
    showPicture(steps_[step_].slot);
    // Each step sets its own wait, so a sequence may mix lengths.
    previewTimer_.setInterval(steps_[step_].waitMs);
}

void PreviewPane::playSound() {
    const std::string& tag = tree_.node(shownIndex_).tag;
    if (tag.empty())
        return;
    // As the buddies play theirs: a sound played again starts from its beginning.
    const std::string device = "\"" + tag + "\"";
    platform::Sound& sound = platform::Sound::get();
    sound.sendString("close " + device);
    if (sound.sendString("open " + device) != platform::mci::Ok ||
        sound.sendString("play " + device) != platform::mci::Ok) {
        // Closed again on failure, so a device that opened but would not play is not left open.
        sound.sendString("close " + device);
        Label1->setText(QStringLiteral("This sound cannot be played"));
        Label1->show();
        return;
    }
    soundDevice_ = device;
    Play->setText(QStringLiteral("&Stop"));
}

void PreviewPane::stopSound() {
    platform::Sound& sound = platform::Sound::get();
    // Stopped and then closed, so the next play opens the device afresh.
    sound.sendString("stop " + soundDevice_);
    sound.sendString("close " + soundDevice_);
    soundDevice_.clear();
    Play->setText(QStringLiteral("&Play"));
}

void PreviewPane::stop() {
    // A sound and a frame play never run together; stopping the sound ends here, since the timer
    // is not running.
    if (!soundDevice_.empty()) {
        stopSound();
        return;
    }
    if (!previewTimer_.enabled())
        return;
    previewTimer_.setEnabled(false);
    Play->setText(QStringLiteral("&Play"));
    // Back to the slot that is selected.
    if (shownIndex_ > 0 && !tree_.hasChildren(shownIndex_))
        showPicture(shownIndex_);
}

void PreviewPane::placeMessage() {
    const int h = px(195) + 4;
    // Spans the preview's width less px(60) on each side, and is centred vertically in the
    // preview.
    Label1->setGeometry(px(60), (Picture2->height() - h) / 2, Picture2->width() - 2 * px(60), h);
    clockLabel_->follow();
}

} // namespace builder
