/*
 * Keeps docked widgets in the order added and hands that list, with the layout's rectangle, to
 * LayOutDocked, which returns the places to set. The layout owns its items but not their widgets,
 * which belong to the parent widget. Qt reaches the items through count, itemAt and takeAt.
 */
#include "qtfront/docklayout.h"

#include <QWidget>
#include <QWidgetItem>

#include "platform/docking.h"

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
    // Drops cached layout data, so that the new child gets placed.
    invalidate();
}

void DockLayout::addItem(QLayoutItem* item) { entries_.append({item, Dock::Client, 0}); }

QLayoutItem* DockLayout::itemAt(int index) const {
    return index >= 0 && index < entries_.size() ? entries_[index].item : nullptr;
}

// The caller owns the returned item; a bad index gives null, which ends the destructor's loop.
QLayoutItem* DockLayout::takeAt(int index) {
    if (index < 0 || index >= entries_.size()) return nullptr;
    return entries_.takeAt(index).item;
}

int DockLayout::count() const { return static_cast<int>(entries_.size()); }

void DockLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    std::vector<DockedChild> children;
    for (const Entry& entry : entries_) children.push_back({entry.dock, entry.extent});
    std::vector<Rect> places = LayOutDocked(children, {rect.x(), rect.y(), rect.width(), rect.height()});
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        // Places are matched to entries by index, so LayOutDocked must give one for each child, in
        // the same order.
        const Rect& place = places[static_cast<std::size_t>(i)];
        QRect area(place.x, place.y, place.width, place.height);
        // The widget gets the area itself, not what a style's layout
        // margins would make of it: the forms are laid out in pixels.
        if (QWidget* widget = entries_[i].item->widget())
            widget->setGeometry(area);
        else
            entries_[i].item->setGeometry(area);
    }
}

// A top child of 30 and a left one of 100 give 100 by 30; a client child adds nothing.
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
