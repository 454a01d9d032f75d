// The scripted platform with real Qt windows: the forms are built by the
// Qt front end while every dialog of the platform is still answered from a
// script, so the tests drive real widgets without any modal loop.
#pragma once

#include <memory>
#include <string>

#include <QWidget>

#include "forms/scriptedplatform.h"
#include "qtfront/qtwindow.h"

namespace zemra::uitest {

class QtScriptedPlatform : public ScriptedPlatform {
public:
    std::unique_ptr<Window> MakeWindow(const FormSpec& spec, Window* owner) override {
        return NewQtWindow(spec, owner);
    }
};

inline QDialog* WidgetOf(Window& window) { return dynamic_cast<QtWindow&>(window).widget(); }

// The widget of a named control.
template <typename Widget>
Widget* Named(Window& window, const char* name) {
    auto* widget = qobject_cast<Widget*>(dynamic_cast<QtWindow&>(window).WidgetOf(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

}  // namespace zemra::uitest
