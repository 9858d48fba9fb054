// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

// A tab-style button: a caption on a face whose top corners are rounded according to its
// shape, acting the moment a mouse button goes down on it (any button), as tabs do.
class XPButton : public QWidget {
    Q_OBJECT
public:
    // Which top corners are rounded, so that a row of tabs reads as one strip.
    enum Shape { RoundRight = 1, RoundLeft = 2, Square = 3, RoundBoth = 4 };

    explicit XPButton(QWidget* parent = nullptr);

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    Shape shape() const { return shape_; }
    void setShape(Shape shape);
    QColor faceColor() const { return face_; }
    void setFaceColor(const QColor& face);
    // The tab whose page is showing is drawn raised and joined to the page below it.
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);

    // Widths at the tab's left and right edges that neighbouring tabs cover: the caption is
    // centred in what stays visible between them.
    void setCaptionMargins(int left, int right);
    // Where the caption is drawn, centred.
    QRect captionRect() const;

    QSize sizeHint() const override;

signals:
    // A mouse button went down on the tab: the button, the modifier keys and the position.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString caption_;
    Shape shape_ = Square;
    QColor face_{0xEC, 0xEC, 0xE6};
    bool selected_ = false;
    bool hover_ = false;
    int captionLeft_ = 0;
    int captionRight_ = 0;
};
