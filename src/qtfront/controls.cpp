/*
 * Creates the fonts, panels, labels and buttons of the forms, and handles painting and input where
 * Qt's own widgets behave differently. The New functions name each widget and hand it to its
 * parent, which then owns it. Buttons come out as PushButton, whose key handler adds Enter; the
 * group box paints itself from its two geometry methods; the click label carries a pressed flag
 * from press to release.
 */
#include "qtfront/controls.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

namespace zemra {

// Looked up once and kept for later calls; Qt's font database needs the application object to
// exist before the first one. With none of the candidates installed, QFontInfo names the family
// the system really picks for the generic request.
QString FormFontFamily() {
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const char* candidate : {"Verdana", "DejaVu Sans", "Bitstream Vera Sans", "Liberation Sans", "Arial"}) {
            QString name = QString::fromLatin1(candidate);
            if (installed.contains(name, Qt::CaseInsensitive)) return name;
        }
        QFont fallback(QStringLiteral("Sans Serif"));
        fallback.setStyleHint(QFont::SansSerif);
        return QFontInfo(fallback).family();
    }();
    return family;
}

QFont FormFont(int pixelHeight, bool bold) {
    QFont font(FormFontFamily());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

QColor WindowColour() { return QApplication::palette().color(QPalette::Active, QPalette::Base); }

QColor ButtonFaceColour() { return QApplication::palette().color(QPalette::Active, QPalette::Button); }

void FillBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // Without auto-fill a plain child widget does not paint its own Window colour.
    widget->setAutoFillBackground(true);
}

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QWidget* NewPanel(QWidget* parent, const char* name) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    return panel;
}

QWidget* NewPanel(QWidget* parent, const char* name, const QColor& colour) {
    QWidget* panel = NewPanel(parent, name);
    FillBackground(panel, colour);
    return panel;
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, Qt::Alignment horizontal) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(horizontal | Qt::AlignVCenter);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
    auto* button = new PushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setGeometry(geometry);
    return button;
}

void PushButton::keyPressEvent(QKeyEvent* event) {
    bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the number pad carries KeypadModifier, so that one is masked out; Enter with Ctrl,
    // Alt or Shift goes to Qt.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // A held key clicks once; its repeats are swallowed.
        if (!event->isAutoRepeat()) click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void ShowFocusMark(QWidget* window) { window->window()->setAttribute(Qt::WA_KeyboardFocusChange); }

const QColor EtchedGroupBox::kShadow(160, 160, 160);
const QColor EtchedGroupBox::kHighlight(255, 255, 255);

int EtchedGroupBox::FrameTop() const { return fontMetrics().height() / 2; }

QRect EtchedGroupBox::CaptionRect() const {
    constexpr int kGap = 2;  // background on both sides of the text
    int width = fontMetrics().horizontalAdvance(title()) + 2 * kGap;
    return QRect(kCaptionIndent, 0, width, fontMetrics().height());
}

void EtchedGroupBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect frame(0, FrameTop(), width() - 1, height() - FrameTop() - 1);
    painter.setPen(kHighlight);
    // In a box 100 wide the white rectangle spans columns 1 to 99 and the grey one 0 to 98; grey
    // goes last, so it wins where they cross.
    painter.drawRect(frame.adjusted(1, 1, 0, 0));
    painter.setPen(kShadow);
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    if (title().isEmpty()) return;
    QRect caption = CaptionRect();
    // Painted after the frame, to cut the caption's gap out of its top line.
    painter.fillRect(caption, palette().color(QPalette::Window));
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, title());
}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    // Pressing another button while the left is held clears the flag and so cancels the click.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // The flag is settled before onClick runs, since a handler may open a modal window.
    pressed_ = false;
    event->accept();
    if (click && onClick) onClick();
}

QSize FixedRowHeightDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), rowHeight_);
}

}  // namespace zemra
