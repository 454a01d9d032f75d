#include "qtfront/docklayout.h"

#include <QWidget>
#include <QWidgetItem>

namespace zemra {

DockLayout::DockLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    // A form can be made smaller than its docked children; they are cut.
    setSizeConstraint(QLayout::SetNoConstraint);
}

DockLayout::~DockLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void DockLayout::addDocked(QWidget* widget, Dock dock, int extent) {
    addChildWidget(widget);
    entries_.append({new QWidgetItem(widget), dock, extent});
    invalidate();
}

void DockLayout::addItem(QLayoutItem* item) { entries_.append({item, Dock::Client, 0}); }

QLayoutItem* DockLayout::itemAt(int index) const {
    return index >= 0 && index < entries_.size() ? entries_[index].item : nullptr;
}

QLayoutItem* DockLayout::takeAt(int index) {
    if (index < 0 || index >= entries_.size()) return nullptr;
    return entries_.takeAt(index).item;
}

int DockLayout::count() const { return static_cast<int>(entries_.size()); }

void DockLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    QRect rest = rect;
    // The order of the passes is the toolkit's: top, bottom, left, right, client.
    for (Dock pass : {Dock::Top, Dock::Bottom, Dock::Left, Dock::Right, Dock::Client}) {
        for (const Entry& entry : entries_) {
            if (entry.dock != pass) continue;
            QRect area;
            switch (pass) {
            case Dock::Top:
                area = QRect(rest.left(), rest.top(), rest.width(), entry.extent);
                rest.setTop(rest.top() + entry.extent);
                break;
            case Dock::Bottom:
                area = QRect(rest.left(), rest.bottom() + 1 - entry.extent, rest.width(), entry.extent);
                rest.setBottom(rest.bottom() - entry.extent);
                break;
            case Dock::Left:
                area = QRect(rest.left(), rest.top(), entry.extent, rest.height());
                rest.setLeft(rest.left() + entry.extent);
                break;
            case Dock::Right:
                area = QRect(rest.right() + 1 - entry.extent, rest.top(), entry.extent, rest.height());
                rest.setRight(rest.right() - entry.extent);
                break;
            case Dock::Client:
            case Dock::None:
                area = rest;
                break;
            }
            // Children keep their extent when the form is smaller than
            // they are, as docked controls do; nothing gets a negative size.
            if (area.width() < 0) area.setWidth(0);
            if (area.height() < 0) area.setHeight(0);
            // The widget gets the area itself, not what a style's layout
            // margins would make of it: the forms are laid out in pixels.
            if (QWidget* widget = entry.item->widget())
                widget->setGeometry(area);
            else
                entry.item->setGeometry(area);
        }
    }
}

QSize DockLayout::sizeHint() const {
    int width = 0, height = 0;
    for (const Entry& entry : entries_) {
        if (entry.dock == Dock::Top || entry.dock == Dock::Bottom) height += entry.extent;
        if (entry.dock == Dock::Left || entry.dock == Dock::Right) width += entry.extent;
    }
    return QSize(width, height);
}

QSize DockLayout::minimumSize() const { return QSize(0, 0); }

}  // namespace zemra
