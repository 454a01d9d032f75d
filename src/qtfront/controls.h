// The pieces the forms are built from: their font, the system colours they
// use, panels without a bevel, labels, buttons, a label that reacts to a
// click, and list rows of a fixed height.
#pragma once

#include <functional>

#include <QColor>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>
#include <QWidget>

namespace zemra {

// Verdana where it is installed; else the closest sans-serif font there is
// (DejaVu Sans, drawn from the same design idea of wide, open letters).
QString FormFontFamily();
// The form font at a height in pixels (Verdana 11 px is 8 point at 96 dpi).
QFont FormFont(int pixelHeight, bool bold = false);

// The system colours the forms name: the background of edit boxes, and
// the face of buttons, which disabled edit boxes take.
QColor WindowColour();
QColor ButtonFaceColour();

// Paints the widget's background in `colour`; children without a colour of
// their own show it.
void FillBackground(QWidget* widget, const QColor& colour);
void SetTextColour(QWidget* widget, const QColor& colour);

// A panel: a plain container with no bevel, in its parent's colour unless
// given one.
QWidget* NewPanel(QWidget* parent, const char* name);
QWidget* NewPanel(QWidget* parent, const char* name, const QColor& colour);

// A label whose text is centred vertically and placed horizontally by
// `horizontal`.
QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, Qt::Alignment horizontal = Qt::AlignLeft);

// A button at a fixed place. It is never a default button: Enter does not
// press it unless it has the focus.
QPushButton* NewButton(QWidget* parent, const char* name, const QString& text, const QRect& geometry);

// A push button as Windows has them: Enter presses it while it has the
// focus, as Space does, without making it a default button that Enter
// would press from anywhere in its window.
class PushButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Makes `window` draw the focus mark of its focused control from the start.
// Qt's styles, like Windows, draw it only once the keyboard has moved the
// focus; the windows here are used from the keyboard as much as the mouse.
void ShowFocusMark(QWidget* window);

// A group box drawn as Windows draws one: an etched frame (a grey line
// with a white one beside it) whose top runs through the middle of the
// caption, and the caption set into the frame a little from its left end.
// Children keep the places the form gives them; the frame's top lies above
// a child placed at y = 16 with the form's font.
class EtchedGroupBox : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

    static const QColor kShadow;
    static const QColor kHighlight;
    static constexpr int kCaptionIndent = 8;
    // The frame's top line, in the box's coordinates.
    int FrameTop() const;
    // Where the caption is drawn, the gap it makes in the frame included.
    QRect CaptionRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A label that runs `onClick` when the left mouse button is pressed and
// released over it.
class ClickLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

// List rows of one height, whatever the font would ask for.
class FixedRowHeightDelegate : public QStyledItemDelegate {
public:
    FixedRowHeightDelegate(int rowHeight, QObject* parent) : QStyledItemDelegate(parent), rowHeight_(rowHeight) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int rowHeight_;
};

}  // namespace zemra
