#include "qtfront/qtwindow.h"

#include <stdexcept>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QScreen>

#include "qtfront/controls.h"
#include "qtfront/docklayout.h"

namespace zemra {

namespace {

QColor ToQt(const Colour& colour) { return QColor(colour.r, colour.g, colour.b); }

QString ToQt(const std::string& text) { return QString::fromStdString(text); }

// One control over its widget; what a kind does not have is a no-op.
class QtControl : public Control {
public:
    explicit QtControl(QWidget* widget) : widget_(widget) {}

    std::string Text() const override {
        if (auto* edit = qobject_cast<QLineEdit*>(widget_)) return edit->text().toStdString();
        if (auto* label = qobject_cast<QLabel*>(widget_)) return label->text().toStdString();
        if (auto* button = qobject_cast<QPushButton*>(widget_)) return button->text().toStdString();
        if (auto* box = qobject_cast<QGroupBox*>(widget_)) return box->title().toStdString();
        if (auto* list = qobject_cast<QComboBox*>(widget_)) return list->currentText().toStdString();
        return {};
    }
    void SetText(const std::string& text) override {
        if (auto* edit = qobject_cast<QLineEdit*>(widget_)) edit->setText(ToQt(text));
        if (auto* label = qobject_cast<QLabel*>(widget_)) label->setText(ToQt(text));
        if (auto* button = qobject_cast<QPushButton*>(widget_)) button->setText(ToQt(text));
        if (auto* box = qobject_cast<QGroupBox*>(widget_)) box->setTitle(ToQt(text));
    }
    bool IsEnabled() const override { return widget_->isEnabled(); }
    void SetEnabled(bool enabled) override { widget_->setEnabled(enabled); }
    void SetFocus() override { widget_->setFocus(); }
    bool HasFocus() const override { return widget_->hasFocus(); }
    Rect Geometry() const override {
        QRect rect = widget_->geometry();
        return {rect.x(), rect.y(), rect.width(), rect.height()};
    }
    void SetGeometry(const Rect& rect) override { widget_->setGeometry(rect.x, rect.y, rect.width, rect.height); }
    void SetBackground(SystemColour colour) override {
        QPalette palette = widget_->palette();
        palette.setColor(QPalette::All, QPalette::Base,
                         colour == SystemColour::Window ? WindowColour() : ButtonFaceColour());
        widget_->setPalette(palette);
    }

    int RowCount() const override {
        if (auto* list = qobject_cast<QListWidget*>(widget_)) return list->count();
        if (auto* list = qobject_cast<QComboBox*>(widget_)) return list->count();
        return 0;
    }
    std::string RowText(int row) const override {
        if (auto* list = qobject_cast<QListWidget*>(widget_))
            return list->item(row) ? list->item(row)->text().toStdString() : std::string();
        if (auto* list = qobject_cast<QComboBox*>(widget_)) return list->itemText(row).toStdString();
        return {};
    }
    void InsertRow(int row, const std::string& text) override {
        FromCode code(this);
        if (auto* list = qobject_cast<QListWidget*>(widget_)) list->insertItem(row, ToQt(text));
        if (auto* list = qobject_cast<QComboBox*>(widget_)) list->insertItem(row, ToQt(text));
    }
    void RemoveRow(int row) override {
        FromCode code(this);
        if (auto* list = qobject_cast<QListWidget*>(widget_)) delete list->takeItem(row);
        if (auto* list = qobject_cast<QComboBox*>(widget_)) list->removeItem(row);
    }
    void ClearRows() override {
        FromCode code(this);
        if (auto* list = qobject_cast<QListWidget*>(widget_)) list->clear();
        if (auto* list = qobject_cast<QComboBox*>(widget_)) list->clear();
    }
    int SelectedRow() const override {
        if (auto* list = qobject_cast<QListWidget*>(widget_)) {
            QList<QListWidgetItem*> selected = list->selectedItems();
            return selected.isEmpty() ? -1 : list->row(selected.first());
        }
        if (auto* list = qobject_cast<QComboBox*>(widget_)) return list->currentIndex();
        return -1;
    }
    void SelectRow(int row) override {
        FromCode code(this);
        if (auto* list = qobject_cast<QListWidget*>(widget_)) {
            if (row >= 0) {
                list->setCurrentRow(row);
            } else {
                list->setCurrentItem(nullptr);
                list->clearSelection();
            }
        }
        if (auto* list = qobject_cast<QComboBox*>(widget_)) list->setCurrentIndex(row);
    }
    void SetRowToolTip(int row, const std::string& text) override {
        if (auto* list = qobject_cast<QListWidget*>(widget_))
            if (QListWidgetItem* item = list->item(row)) item->setToolTip(ToQt(text));
    }

    void Clicked() {
        if (onClick) onClick();
    }
    void Changed() {
        if (!fromCode_ && onChange) onChange();
    }

private:
    // Changes made by the form are not the user's: lists report none.
    struct FromCode {
        explicit FromCode(QtControl* control) : control(control), was(control->fromCode_) { control->fromCode_ = true; }
        ~FromCode() { control->fromCode_ = was; }
        QtControl* control;
        bool was;
    };

    QWidget* widget_;
    bool fromCode_ = false;
};

// A menu or a command of the menu bar, over its action: a text, enabled
// or not, chosen.
class QtMenuItem : public Control {
public:
    explicit QtMenuItem(QAction* action) : action_(action) {
        QObject::connect(action, &QAction::triggered, action, [this] {
            if (onClick) onClick();
        });
    }

    std::string Text() const override { return action_->text().toStdString(); }
    void SetText(const std::string& text) override { action_->setText(ToQt(text)); }
    bool IsEnabled() const override { return action_->isEnabled(); }
    void SetEnabled(bool enabled) override { action_->setEnabled(enabled); }
    void SetFocus() override {}
    bool HasFocus() const override { return false; }
    Rect Geometry() const override { return {}; }
    void SetGeometry(const Rect&) override {}
    void SetBackground(SystemColour) override {}
    int RowCount() const override { return 0; }
    std::string RowText(int) const override { return {}; }
    void InsertRow(int, const std::string&) override {}
    void RemoveRow(int) override {}
    void ClearRows() override {}
    int SelectedRow() const override { return -1; }
    void SelectRow(int) override {}
    void SetRowToolTip(int, const std::string&) override {}

private:
    QAction* action_;
};

QFont FontOf(const FontSpec& font, int formHeight) {
    QFont qt = FormFont(font.pixelHeight ? font.pixelHeight : formHeight, font.bold);
    qt.setUnderline(font.underline);
    return qt;
}

}  // namespace

FormWidget::FormWidget(QtWindow& owner, QWidget* parent) : QDialog(parent), window_(owner) {}

void FormWidget::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (window_.onResize) window_.onResize();
}

void FormWidget::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ShowFocusMark(this);
    if (window_.shown_) return;
    window_.shown_ = true;
    if (window_.onShow) window_.onShow();
}

void FormWidget::keyPressEvent(QKeyEvent* event) {
    // No button is the cancel button: Escape does not close the window.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

QtWindow::QtWindow(const FormSpec& spec, QtWindow* owner) {
    widget_ = new FormWidget(*this, owner ? owner->widget_ : nullptr);
    widget_->setObjectName(QString::fromLatin1(spec.name));
    widget_->setWindowTitle(ToQt(spec.title));
    if (spec.dialog)
        widget_->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    else
        widget_->setWindowFlags(Qt::Window);
    FillBackground(widget_, ToQt(spec.background));
    widget_->setFont(FormFont(spec.fontPixelHeight));

    auto* layout = new DockLayout(widget_);
    for (const ControlSpec& child : spec.controls) {
        QWidget* built = Build(child, widget_);
        if (child.dock != Dock::None) layout->addDocked(built, child.dock, child.extent);
    }
    // The menu bar lies above the client area, as a Windows menu does: the
    // window grows by it and the form keeps all of its size.
    int menuHeight = 0;
    if (QMenuBar* bar = BuildMenus(spec.menus)) {
        layout->setMenuBar(bar);
        menuHeight = bar->sizeHint().height();
    }
    if (spec.minimumWidth > 0) {
        widget_->resize(spec.clientWidth, spec.clientHeight + menuHeight);
        widget_->setMinimumSize(spec.minimumWidth, spec.minimumHeight + menuHeight);
    } else {
        widget_->setFixedSize(spec.clientWidth, spec.clientHeight + menuHeight);
    }
    for (std::size_t i = 0; i + 1 < spec.focusOrder.size(); ++i)
        QWidget::setTabOrder(WidgetOf(spec.focusOrder[i]), WidgetOf(spec.focusOrder[i + 1]));

    // The main window is centred on the desktop when first shown; a dialog
    // over its owner, as Qt places it.
    if (!spec.dialog)
        if (QScreen* screen = QGuiApplication::primaryScreen())
            widget_->move(screen->availableGeometry().center() - QPoint(widget_->width() / 2, widget_->height() / 2));
}

QtWindow::~QtWindow() {
    // The form goes before its window: nothing the widgets report while
    // they are taken down reaches it.
    onResize = nullptr;
    onShow = nullptr;
    for (auto& [name, control] : controls_) {
        control->onClick = nullptr;
        control->onChange = nullptr;
    }
    delete widget_;
}

QWidget* QtWindow::Build(const ControlSpec& spec, QWidget* parent) {
    QWidget* widget = nullptr;
    const int formFont = widget_->font().pixelSize();
    const QRect geometry(spec.geometry.x, spec.geometry.y, spec.geometry.width, spec.geometry.height);
    QtControl* control = nullptr;
    auto remember = [&](QWidget* made) {
        auto owned = std::make_unique<QtControl>(made);
        control = owned.get();
        controls_[spec.name] = std::move(owned);
        return made;
    };

    switch (spec.kind) {
    case ControlKind::Panel:
        widget = remember(spec.background ? NewPanel(parent, spec.name, ToQt(*spec.background))
                                          : NewPanel(parent, spec.name));
        break;
    case ControlKind::GroupBox: {
        auto* box = new EtchedGroupBox(ToQt(spec.text), parent);
        box->setObjectName(QString::fromLatin1(spec.name));
        widget = remember(box);
        break;
    }
    case ControlKind::Label:
    case ControlKind::Status: {
        QLabel* label =
            NewLabel(parent, spec.name, ToQt(spec.text), spec.align == Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft);
        if (spec.kind == ControlKind::Status) {
            // The status line speaks while the build has the window disabled:
            // it keeps its normal colour instead of the greyed text of
            // disabled labels.
            QPalette palette = label->palette();
            palette.setColor(QPalette::Disabled, QPalette::WindowText,
                             palette.color(QPalette::Active, QPalette::WindowText));
            label->setPalette(palette);
        }
        widget = remember(label);
        break;
    }
    case ControlKind::Link: {
        auto* link = new ClickLabel(ToQt(spec.text), parent);
        link->setObjectName(QString::fromLatin1(spec.name));
        link->setTextFormat(Qt::PlainText);
        link->setAlignment((spec.align == Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        link->setCursor(Qt::PointingHandCursor);
        widget = remember(link);
        link->onClick = [control] { control->Clicked(); };
        break;
    }
    case ControlKind::Edit: {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(QString::fromLatin1(spec.name));
        edit->setReadOnly(spec.readOnly);
        if (spec.maxLength > 0) edit->setMaxLength(spec.maxLength);
        widget = remember(edit);
        QObject::connect(edit, &QLineEdit::textChanged, edit, [control] {
            if (control->onChange) control->onChange();
        });
        break;
    }
    case ControlKind::ListBox: {
        auto* list = new QListWidget(parent);
        list->setObjectName(QString::fromLatin1(spec.name));
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        if (spec.rowHeight > 0) list->setItemDelegate(new FixedRowHeightDelegate(spec.rowHeight, list));
        list->setUniformItemSizes(true);
        widget = remember(list);
        QObject::connect(list, &QListWidget::itemSelectionChanged, list, [control] { control->Changed(); });
        QObject::connect(list, &QListWidget::itemDoubleClicked, list, [control] { control->Clicked(); });
        break;
    }
    case ControlKind::DropList: {
        auto* list = new QComboBox(parent);
        list->setObjectName(QString::fromLatin1(spec.name));
        list->setEditable(false);
        list->setMaxVisibleItems(8);
        if (spec.rowHeight > 0) list->setItemDelegate(new FixedRowHeightDelegate(spec.rowHeight, list));
        widget = remember(list);
        // `activated` comes only from the user.
        QObject::connect(list, &QComboBox::activated, list, [control] { control->Changed(); });
        break;
    }
    case ControlKind::Button: {
        QPushButton* button = NewButton(parent, spec.name, ToQt(spec.text), geometry);
        widget = remember(button);
        QObject::connect(button, &QPushButton::clicked, button, [control] { control->Clicked(); });
        break;
    }
    case ControlKind::Menu:
    case ControlKind::MenuItem:
        throw std::logic_error(std::string("a menu belongs to the menu bar, not among the controls: ") + spec.name);
    }

    if (spec.font.pixelHeight || spec.font.bold || spec.font.underline) widget->setFont(FontOf(spec.font, formFont));
    if (spec.textColour) SetTextColour(widget, ToQt(*spec.textColour));
    if (spec.dock == Dock::None) {
        widget->setGeometry(geometry);
        if (geometry.width() == 0) widget->adjustSize();
        widget->move(geometry.topLeft());
    }

    DockLayout* layout = nullptr;
    for (const ControlSpec& child : spec.children) {
        QWidget* built = Build(child, widget);
        if (child.dock == Dock::None) continue;
        if (!layout) layout = new DockLayout(widget);
        layout->addDocked(built, child.dock, child.extent);
    }
    return widget;
}

QMenuBar* QtWindow::BuildMenus(const std::vector<ControlSpec>& menus) {
    if (menus.empty()) return nullptr;
    auto* bar = new QMenuBar(widget_);
    bar->setObjectName(QStringLiteral("menuBar"));
    bar->setNativeMenuBar(false);
    for (const ControlSpec& menuSpec : menus) {
        QMenu* menu = bar->addMenu(ToQt(menuSpec.text));
        menu->setObjectName(QString::fromLatin1(menuSpec.name));
        controls_[menuSpec.name] = std::make_unique<QtMenuItem>(menu->menuAction());
        for (const ControlSpec& itemSpec : menuSpec.children) {
            QAction* action = menu->addAction(ToQt(itemSpec.text));
            action->setObjectName(QString::fromLatin1(itemSpec.name));
            controls_[itemSpec.name] = std::make_unique<QtMenuItem>(action);
        }
    }
    return bar;
}

QAction* QtWindow::ActionOf(const std::string& name) {
    return widget_->findChild<QAction*>(QString::fromStdString(name));
}

int QtWindow::ClientTop() const {
    auto* bar = widget_->findChild<QMenuBar*>(QStringLiteral("menuBar"), Qt::FindDirectChildrenOnly);
    return bar ? bar->height() : 0;
}

Control& QtWindow::Find(const std::string& name) {
    auto found = controls_.find(name);
    if (found == controls_.end()) throw std::logic_error("the form has no control named " + name);
    return *found->second;
}

QWidget* QtWindow::WidgetOf(const std::string& name) {
    return widget_->findChild<QWidget*>(QString::fromStdString(name));
}

void QtWindow::SetEnabled(bool enabled) { widget_->setEnabled(enabled); }

bool QtWindow::IsEnabled() const { return widget_->isEnabled(); }

int QtWindow::ClientWidth() const { return widget_->width(); }

void QtWindow::Repaint() {
    widget_->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtWindow::Show() { widget_->show(); }

void QtWindow::Close() { widget_->close(); }

int QtWindow::RunModal() { return widget_->exec(); }

void QtWindow::EndModal(int result) { widget_->done(result); }

std::unique_ptr<Window> NewQtWindow(const FormSpec& spec, Window* owner) {
    return std::make_unique<QtWindow>(spec, dynamic_cast<QtWindow*>(owner));
}

}  // namespace zemra
