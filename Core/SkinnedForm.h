// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QAbstractButton;
class chameleonButton;

namespace mallowkin {

// Base of the runtime's dialogs: a borderless window drawn over pure green (the see-through
// key) with a skin picture at its top-left corner, laid out in twips, dragged by its
// background, and closed by its close spot. Unloading runs the window's unload step once and
// then lets the window go.
class SkinnedForm : public QWidget {
public:
    SkinnedForm(const QString& caption, int widthTwips, int heightTwips, const QString& skin);
    ~SkinnedForm() override;

    // Logical pixels of a length in twips.
    static int px(double twips);
    static QRect twipsRect(int left, int top, int width, int height);
    // A font of the original design; the face is replaced by a look-alike when missing.
    static QFont designFont(const QString& family, double points, bool bold = false);

    void setSizeTwips(int widthTwips, int heightTwips);
    // Centres the window on the monitor where the buddy stands (the primary without a buddy).
    void centreOnScreen();
    // Shows the window in front of the others, and gives it the focus.
    void bringForward();

    // Runs the unload step and lets the window go; the window counts as unloaded at once.
    void unloadNow();
    bool isUnloaded() const { return unloaded_; }

protected:
    // The invisible spot over the skin's close badge, 225 x 255 twips: a click unloads.
    QLabel* addCloseSpot(int leftTwips, int topTwips);
    // Left-dragging over `area` moves the window, as over the background.
    void dragBy(QWidget* area);
    // A plain white label on the skin. A one-line label is widened to its text in the font it
    // gets here, from the side away from its alignment (see fitToText).
    QLabel* addLabel(QWidget* parent, const QString& text, int leftTwips, int topTwips, int widthTwips,
                     int heightTwips, bool bold = false,
                     Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    // Widens a one-line label that is narrower than its text: the design's fonts are not on this
    // desktop, and the look-alikes run wider. A right-aligned label keeps its right edge, any
    // other its left edge.
    static void fitToText(QLabel* label);

    // A push button of the dialogs: Arial 8.25 pt, black caption on a light face.
    chameleonButton* addButton(QWidget* parent, const QString& caption, int leftTwips, int topTwips,
                               int widthTwips, int heightTwips);

    // The keys of a dialog: Enter presses the push button that has the focus, else `enter`;
    // Esc presses `escape`, and without one unloads the window as its close spot does.
    void setKeyButtons(chameleonButton* enter, chameleonButton* escape);
    // Ties a label to the control it names. A click on the label of a check box or option works
    // it as a click on the box does; the label looks disabled while its control is; and an "&"
    // in the label's text underlines the next letter, which with Alt works the control (a box
    // is ticked or chosen, a list gets the focus).
    void tieCaption(QLabel* caption, QWidget* control);

    virtual void Form_Unload() {}

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A left press on the window's face, and the move that may make it a drag of the window.
    void notePress(const QMouseEvent* event);
    void dragOnMove(const QMouseEvent* event);
    // Puts the focus mark around the control that has the focus, with its tied caption.
    void markFocus();

    QPixmap skin_;
    QPoint pressedAt_;
    bool mayDrag_ = false;
    QLabel* closeSpot_ = nullptr;
    bool unloaded_ = false;
    QPointer<chameleonButton> enterButton_, escapeButton_;
    QWidget* focusMark_ = nullptr;
};

// One instance of a window class, loaded on first use and forgotten when it unloads.
template <class Form> class SingleForm {
public:
    static bool loaded() { return instance_ && !instance_->isUnloaded(); }
    static Form* instance() { return loaded() ? instance_.data() : nullptr; }
    // Loads the window (its load step runs) unless it is loaded; nothing when the load step
    // unloaded it again.
    static Form* load() {
        if (!loaded()) {
            instance_ = new Form;
            instance_->Form_Load();
        }
        return instance();
    }
    static void unload() {
        if (loaded())
            instance_->unloadNow();
    }

private:
    static inline QPointer<Form> instance_;
};

} // namespace mallowkin
