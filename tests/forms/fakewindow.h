// Windows of the forms without any toolkit: each control keeps what the
// form sets and the test plays the user's part (Click, Type, Choose), so
// the forms' rules run fast and alike on every platform.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/form.h"

namespace zemra::uitest {

// Keeps a form's controls in memory and lets a test act as the user. FakeWindow turns the
// ControlSpec tree into one flat map of FakeControls by name, and the free functions at the end
// change a control through the Control interface, then run the callbacks the form installed on it.
// The form's handlers read and write the same controls, so the test sees the outcome in their
// state. Focus is one pointer in the window, which every control asks about itself.
class FakeWindow;

class FakeControl : public Control {
public:
    FakeControl(FakeWindow& window, const ControlSpec& spec)
        : spec(spec), window_(window), text_(spec.text), geometry_(spec.geometry) {}

    std::string Text() const override {
        // With no row chosen, selected_ is -1 and RowText turns that into an empty string.
        if (spec.kind == ControlKind::DropList) return RowText(selected_);
        return text_;
    }
    void SetText(const std::string& text) override {
        // Stored before onChange runs, so a handler that reads Text() gets the new value. A
        // handler that sets its own edit box enters here again.
        text_ = text;
        // Edit boxes report every change, the form's own included, as the
        // toolkits' edit boxes do.
        if (spec.kind == ControlKind::Edit && onChange) onChange();
    }
    bool IsEnabled() const override { return enabled_; }
    void SetEnabled(bool enabled) override { enabled_ = enabled; }
    void SetFocus() override;
    bool HasFocus() const override;
    Rect Geometry() const override { return geometry_; }
    void SetGeometry(const Rect& rect) override { geometry_ = rect; }
    void SetBackground(SystemColour colour) override { background = colour; }

    int RowCount() const override { return static_cast<int>(rows_.size()); }
    std::string RowText(int row) const override {
        return row >= 0 && row < RowCount() ? rows_[static_cast<std::size_t>(row)] : std::string();
    }
    // rows_ and tips_ grow and shrink together, so one index serves both. The row may equal
    // RowCount(), which appends.
    void InsertRow(int row, const std::string& text) override {
        rows_.insert(rows_.begin() + row, text);
        tips_.insert(tips_.begin() + row, std::string());
        // The same text stays selected: with row 1 selected, an insertion at row 1 moves the
        // selection to 2.
        if (selected_ >= row) ++selected_;
    }
    void RemoveRow(int row) override {
        rows_.erase(rows_.begin() + row);
        tips_.erase(tips_.begin() + row);
        // Removing the selected row leaves none selected. A selection further down moves up with
        // its text: 2 becomes 1 when row 0 goes.
        if (selected_ == row) selected_ = -1;
        if (selected_ > row) --selected_;
    }
    void ClearRows() override {
        rows_.clear();
        tips_.clear();
        selected_ = -1;
    }
    int SelectedRow() const override { return selected_; }
    // Sets the selection without calling onChange; Choose makes that call for the user. A row
    // outside the list clears the selection.
    void SelectRow(int row) override { selected_ = row >= 0 && row < RowCount() ? row : -1; }
    void SetRowToolTip(int row, const std::string& text) override { tips_.at(static_cast<std::size_t>(row)) = text; }

    std::vector<std::string> Rows() const { return rows_; }
    std::string ToolTip(int row) const { return tips_.at(static_cast<std::size_t>(row)); }

    const ControlSpec spec;
    SystemColour background = SystemColour::Window;

private:
    FakeWindow& window_;
    std::string text_;
    Rect geometry_;
    bool enabled_ = true;
    std::vector<std::string> rows_, tips_;
    int selected_ = -1;
};

class FakeWindow : public Window {
public:
    // Menu items go into the same map as the controls, so Find reaches both by name.
    explicit FakeWindow(const FormSpec& spec) : spec(spec), clientWidth(spec.clientWidth) {
        for (const ControlSpec& control : spec.controls) Add(control);
        for (const ControlSpec& menu : spec.menus) Add(menu);
    }

    Control& Find(const std::string& name) override { return Fake(name); }
    // An unknown name throws, so a misspelt control stops the test with its name.
    FakeControl& Fake(const std::string& name) {
        auto found = controls_.find(name);
        if (found == controls_.end()) throw std::logic_error("the form has no control named " + name);
        return *found->second;
    }
    void SetEnabled(bool enabled) override { enabled_ = enabled; }
    bool IsEnabled() const override { return enabled_; }
    int ClientWidth() const override { return clientWidth; }
    void Repaint() override { ++repaints; }
    void Show() override {
        // Set before onShow, whose handler then finds the window open.
        open = true;
        if (onShow) onShow();
    }
    void Close() override {
        open = false;
        result = 0;
    }
    int RunModal() override {
        ADD_FAILURE() << "a fake window cannot run a modal loop: the platform answers it";
        return 0;
    }
    void EndModal(int code) override {
        open = false;
        result = code;
    }

    // The user's side.
    void Resize(int width) {
        // The width changes first because onResize reads it back through ClientWidth().
        clientWidth = width;
        if (onResize) onResize();
    }

    const FormSpec spec;
    int clientWidth;
    bool open = false;
    int result = 0;
    int repaints = 0;
    FakeControl* focused = nullptr;

private:
    void Add(const ControlSpec& spec) {
        // Controls live on the heap, so references from Find stay valid while more are added. A
        // repeated name would replace the earlier control.
        controls_[spec.name] = std::make_unique<FakeControl>(*this, spec);
        for (const ControlSpec& child : spec.children) Add(child);
    }

    std::map<std::string, std::unique_ptr<FakeControl>> controls_;
    bool enabled_ = true;
};

// Defined down here because the bodies need FakeWindow complete.
inline void FakeControl::SetFocus() { window_.focused = this; }
inline bool FakeControl::HasFocus() const { return window_.focused == this; }

// The user's doings. A disabled control takes none of them.
inline void Click(Control& control) {
    if (!control.IsEnabled()) return;
    if (control.onClick) control.onClick();
}
inline void Click(Control* control) { Click(*control); }

inline void Type(Control* edit, const std::string& text) {
    if (edit->IsEnabled()) edit->SetText(text);
}

inline void Choose(Control* list, int row) {
    if (!list->IsEnabled()) return;
    list->SelectRow(row);
    if (list->onChange) list->onChange();
}

inline void DoubleClick(Control* list, int row) {
    list->SelectRow(row);
    // The row is selected and reported before onClick, so the click's handler acts on the row that
    // was double-clicked.
    if (list->onChange) list->onChange();
    if (list->onClick) list->onClick();
}

}  // namespace zemra::uitest
