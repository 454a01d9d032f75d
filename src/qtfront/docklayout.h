// Docking alignment as the forms are designed with it: top-aligned children
// stack downwards in the order added, bottom-aligned ones upwards from the
// bottom edge, left- and right-aligned ones fill the height left between
// them from the sides inwards, and a client-aligned child takes the rest.
// Children that are not added keep the geometry the form gives them.
#pragma once

#include <QLayout>
#include <QList>

#include "platform/form.h"

namespace zemra {

class DockLayout : public QLayout {
public:
    explicit DockLayout(QWidget* parent);
    ~DockLayout() override;

    // `extent` is the height of a top or bottom child and the width of a
    // left or right one; a client child ignores it.
    void addDocked(QWidget* widget, Dock dock, int extent = 0);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    void setGeometry(const QRect& rect) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;

private:
    struct Entry {
        QLayoutItem* item;
        Dock dock;
        int extent;
    };
    QList<Entry> entries_;
};

}  // namespace zemra
