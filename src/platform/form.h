// The seam between the forms and the toolkits. A form is written once: it
// describes its controls (FormSpec: names, kinds, texts, geometry, docking,
// fonts and colours) and its rules and handlers act on them through
// Control and Window only. Each toolkit builds a Window from a FormSpec
// (Platform::NewWindow) and realises Control over its own widgets, so no
// rule of a form is written twice and no toolkit holds a form's layout.
// Texts are UTF-8 everywhere; geometry is in the form's pixels at 96 dpi,
// which a toolkit may scale.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zemra {

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Colour&) const = default;
};
constexpr Colour kWhite{255, 255, 255};
constexpr Colour kBlack{0, 0, 0};
constexpr Colour kBlue{0, 0, 255};

// The system's colours that a rule asks for by role.
enum class SystemColour { Window, ButtonFace };

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

enum class ControlKind {
    Panel,     // a plain container with no bevel
    GroupBox,  // a container with an etched frame and a caption
    Label,     // text, centred vertically
    Status,    // the status line: a label that stays readable while its window is disabled
    Link,      // a label that is clicked: underlined, with the hand pointer
    Edit,      // a one-line edit box
    ListBox,   // a single-selection list of rows
    DropList,  // a drop-down list without typing
    Button,    // a push button; Enter presses it while it has the focus, it is never a default button
    Menu,      // a menu of the window's menu bar: its title, and its commands as children
    MenuItem,  // a command of a menu, chosen like a button is pressed
};

// Docking as the forms are designed with it: top-aligned children stack
// downwards in the order given, bottom-aligned ones upwards, left- and
// right-aligned ones fill the height left between them from the sides
// inwards, a client-aligned child takes the rest. None keeps `geometry`.
enum class Dock { None, Top, Bottom, Left, Right, Client };

enum class Align { Left, Centre };

struct FontSpec {
    int pixelHeight = 0;  // 0: the window's font
    bool bold = false;
    bool underline = false;
};

// One control of a form, described as the form's designer sets it:
//   ControlSpec("btnAdd", ControlKind::Button, "Add Game").At(97, 0, 94, 23)
struct ControlSpec {
    ControlSpec(const char* name, ControlKind kind, std::string text = {})
        : name(name), kind(kind), text(std::move(text)) {}

    ControlSpec& Docked(Dock where, int size = 0) {
        dock = where;
        extent = size;
        return *this;
    }
    // A label with no width is sized to its text.
    ControlSpec& At(int x, int y, int width = 0, int height = 0) {
        geometry = {x, y, width, height};
        return *this;
    }
    // A pixel height of 0 keeps the window's.
    ControlSpec& WithFont(int pixelHeight, bool bold = false, bool underline = false) {
        font = {pixelHeight, bold, underline};
        return *this;
    }
    ControlSpec& OnColour(const Colour& colour) {
        background = &colour;
        return *this;
    }
    ControlSpec& InColour(const Colour& colour) {
        textColour = &colour;
        return *this;
    }
    ControlSpec& Centred() {
        align = Align::Centre;
        return *this;
    }
    ControlSpec& Limited(int characters) {
        maxLength = characters;
        return *this;
    }
    ControlSpec& ReadOnly() {
        readOnly = true;
        return *this;
    }
    ControlSpec& Rows(int height) {
        rowHeight = height;
        return *this;
    }
    ControlSpec& Holding(std::vector<ControlSpec> controls) {
        children = std::move(controls);
        return *this;
    }

    const char* name;
    ControlKind kind;
    std::string text;
    Dock dock = Dock::None;
    int extent = 0;  // height of a top or bottom child, width of a left or right one
    Rect geometry;   // for Dock::None, in the parent's coordinates
    FontSpec font;
    const Colour* background = nullptr;  // null: the parent's; else a colour that outlives the form
    const Colour* textColour = nullptr;  // null: the system's
    Align align = Align::Left;
    int maxLength = 0;  // edit boxes: characters; 0 for no limit
    bool readOnly = false;
    int rowHeight = 0;  // lists
    std::vector<ControlSpec> children;
};

struct FormSpec {
    const char* name = "";
    std::string title;
    int clientWidth = 0, clientHeight = 0;
    int minimumWidth = 0, minimumHeight = 0;  // 0: the window cannot be resized (a dialog border)
    bool dialog = false;                      // centred over its owner, no minimise or maximise
    Colour background = kWhite;
    int fontPixelHeight = 11;
    std::vector<ControlSpec> controls;
    std::vector<const char*> focusOrder;  // names, in the order Tab visits them
    // The menu bar above the client area, its menus from left to right;
    // none when empty. A '&' in a title marks the letter Alt chooses it by.
    std::vector<ControlSpec> menus;
};

// One control of a built window. The form sets the events it handles.
class Control {
public:
    virtual ~Control() = default;

    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual bool IsEnabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void SetFocus() = 0;
    virtual bool HasFocus() const = 0;
    virtual Rect Geometry() const = 0;  // in the parent's coordinates
    virtual void SetGeometry(const Rect& rect) = 0;
    virtual void SetBackground(SystemColour colour) = 0;

    // List boxes and drop-down lists. Rows are numbered from 0; -1 is no row.
    virtual int RowCount() const = 0;
    virtual std::string RowText(int row) const = 0;
    virtual void InsertRow(int row, const std::string& text) = 0;
    virtual void RemoveRow(int row) = 0;
    virtual void ClearRows() = 0;
    virtual int SelectedRow() const = 0;
    // Selects a row (-1: none) and shows it; runs no handler.
    virtual void SelectRow(int row) = 0;
    virtual void SetRowToolTip(int row, const std::string& text) = 0;

    void AddRow(const std::string& text) { InsertRow(RowCount(), text); }

    // Buttons and links: pressed. Menu commands: chosen. List boxes: a row
    // double-clicked.
    std::function<void()> onClick;
    // Edit boxes: the text changed, by the user or by SetText. Lists: the
    // user chose another row (never SelectRow).
    std::function<void()> onChange;
};

class Window {
public:
    virtual ~Window() = default;

    // The control named in the FormSpec; a name it does not hold is a fault
    // of the form and throws std::logic_error.
    virtual Control& Find(const std::string& name) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() const = 0;
    virtual int ClientWidth() const = 0;
    // Paints at once: the build runs on this thread.
    virtual void Repaint() = 0;
    virtual void Show() = 0;
    // Closes the window; a modal one returns from RunModal with 0.
    virtual void Close() = 0;
    // Shows the window modally until EndModal or Close; returns the result.
    virtual int RunModal() = 0;
    virtual void EndModal(int result) = 0;

    std::function<void()> onResize;
    std::function<void()> onShow;
};

}  // namespace zemra
