// The forms' windows on Qt Widgets: a FormSpec built into widgets, each
// control realised over its widget.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>

class QAction;
class QMenuBar;

#include "platform/form.h"

namespace zemra {

class QtWindow;

// The top-level widget of a form. A dialog and the main window alike: no
// button is a default button and Escape has no special meaning.
class FormWidget : public QDialog {
public:
    FormWidget(QtWindow& owner, QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QtWindow& window_;
};

class QtWindow : public Window {
public:
    QtWindow(const FormSpec& spec, QtWindow* owner);
    ~QtWindow() override;

    Control& Find(const std::string& name) override;
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;
    int ClientWidth() const override;
    void Repaint() override;
    void Show() override;
    void Close() override;
    int RunModal() override;
    void EndModal(int result) override;

    QDialog* widget() const { return widget_; }
    // The widget of a named control, for tests and screenshots.
    QWidget* WidgetOf(const std::string& name);
    // The action of a named menu command, for tests.
    QAction* ActionOf(const std::string& name);
    // Where the client area begins below the menu bar.
    int ClientTop() const;

private:
    friend class FormWidget;
    QWidget* Build(const ControlSpec& spec, QWidget* parent);
    QMenuBar* BuildMenus(const std::vector<ControlSpec>& menus);

    FormWidget* widget_;
    std::map<std::string, std::unique_ptr<Control>> controls_;
    bool shown_ = false;
};

std::unique_ptr<Window> NewQtWindow(const FormSpec& spec, Window* owner);

}  // namespace zemra
