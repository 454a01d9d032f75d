/*
 * Turns a form's specification into a window with its child controls and menus, and runs its
 * message loops. A tree of nodes holds the rectangles in the form's pixels: LayOut works out the
 * docked ones, and Place scales them to the window's DPI and moves the child windows. Messages
 * come in through WindowProc and Handle, which find the control by its handle or menu identifier
 * and call its onClick or onChange. Whatever has no child window is painted by Paint. A change of
 * DPI remakes the fonts first, then lays out and places everything again.
 */
#include "win32front/win32window.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include <commctrl.h>

#include "platform/docking.h"
#include "platform/scaling.h"
#include "win32front/widetext.h"

namespace zemra {

namespace {

constexpr wchar_t kClassName[] = L"ZemraForm";
constexpr int kFirstId = 100;  // clear of IDOK and IDCANCEL, which the dialog keys send
// Place adds this many rows to the height of a drop-down list, at 13 form pixels a row or more: 8
// * 13 = 104 before scaling.
constexpr int kDroppedRows = 8;

COLORREF ToColorRef(const Colour& colour) { return RGB(colour.r, colour.g, colour.b); }

// GetDpiForWindow and its kin came with Windows 10; older systems have one
// DPI for the whole desktop.
UINT WindowDpi(HWND hwnd) {
    using GetDpiForWindowProc = UINT(WINAPI*)(HWND);
    // Looked up at run time, once, since a direct call would keep the program from starting where
    // user32 does not export it.
    static auto getDpi = reinterpret_cast<GetDpiForWindowProc>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    // Without the function, without a window, or on an answer of 0, the DPI of the desktop below
    // is used.
    if (getDpi && hwnd) {
        UINT dpi = getDpi(hwnd);
        if (dpi) return dpi;
    }
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

// The message font at `dpi`.
LOGFONTW MessageFont(UINT dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    using ForDpiProc = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
    static auto forDpi = reinterpret_cast<ForDpiProc>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SystemParametersInfoForDpi")));
    // This call already answers in the size for the DPI asked, so its font is returned without the
    // scaling below.
    if (forDpi && forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) return metrics.lfMessageFont;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        LOGFONTW fallback{};
        // A negative height is the height of the letters; a positive one would include the
        // internal leading.
        fallback.lfHeight = -12;
        lstrcpyW(fallback.lfFaceName, L"Segoe UI");
        metrics.lfMessageFont = fallback;
    }
    // Given at the system's DPI: brought to the window's.
    metrics.lfMessageFont.lfHeight = ScaleFontHeight(metrics.lfMessageFont.lfHeight,
                                                     static_cast<int>(WindowDpi(nullptr)), static_cast<int>(dpi));
    return metrics.lfMessageFont;
}

// Registers the window class once for the whole program. A failed attempt leaves the flag false,
// so the next window tries again.
void RegisterFormClass(WNDPROC procedure) {
    static bool registered = false;
    if (registered) return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
    windowClass.lpszClassName = kClassName;
    registered = RegisterClassExW(&windowClass) != 0;
}

// The kinds that get a child window of their own. Panels and group boxes are painted by the form,
// and menu entries belong to the bar; their nodes keep a null hwnd, which the code here tests for.
bool IsWindowKind(ControlKind kind) {
    return kind != ControlKind::Panel && kind != ControlKind::GroupBox && kind != ControlKind::Menu &&
           kind != ControlKind::MenuItem;
}

bool IsMenuKind(ControlKind kind) { return kind == ControlKind::Menu || kind == ControlKind::MenuItem; }

// The identifiers of the child windows and of the menu commands: one
// count, so that WM_COMMAND never confuses the two.
UINT NextCommandId() {
    static UINT next = kFirstId;
    return next++;
}

}  // namespace

// One entry of the form's tree. The window's nodes_ owns all nodes; the parent and child pointers
// here own nothing. The spec points into the window's specification and must stay valid as long as
// the node. Nodes of menus have no parent and are in no child list, so LayOut and Place do not
// reach them.
struct Win32Window::Node {
    const ControlSpec* spec = nullptr;  // null for the form itself
    Node* parent = nullptr;
    std::vector<Node*> children;
    Rect rect;          // in the parent's coordinates, in the form's pixels
    Colour background;  // the colour behind it: its own or its parent's
    // Paint fills the node's rectangle when this is set; otherwise what was painted behind it
    // shows.
    bool ownBackground = false;
    HWND hwnd = nullptr;
    HFONT font = nullptr;  // the font its window was given
    // A menu command: the menu that holds it and its identifier; a menu of
    // the bar: the bar and its position there.
    HMENU menu = nullptr;
    UINT menuId = 0;
    std::unique_ptr<Win32Control> control;
};

// One control over its child window; panels and group boxes have none.
class Win32Control : public Control {
public:
    // The node's spec must be set before this runs, as the text is taken from it. The form's root
    // node has no spec and therefore no control.
    Win32Control(Win32Window& window, Win32Window::Node& node)
        : window_(window), node_(node), text_(node.spec->text) {}

    ControlKind Kind() const { return node_.spec->kind; }
    HWND Hwnd() const { return node_.hwnd; }

    // A drop-down list gives the text of its selected row, or nothing when none is selected. A
    // child window is asked for its present text, which the user may have changed; panels, group
    // boxes and menu entries answer from text_.
    std::string Text() const override {
        if (Kind() == ControlKind::DropList) return RowText(SelectedRow());
        if (!Hwnd()) return text_;
        int length = GetWindowTextLengthW(Hwnd());
        // One more for the zero that GetWindowTextW writes; the resize takes it off again.
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        GetWindowTextW(Hwnd(), text.data(), length + 1);
        text.resize(static_cast<std::size_t>(length));
        return Narrow(text);
    }
    void SetText(const std::string& text) override {
        text_ = text;
        if (node_.menu) {
            UINT flags = MenuFlags() | MF_STRING | (Kind() == ControlKind::Menu ? MF_POPUP : 0);
            // The entry is replaced as a whole, so its identifier or its submenu has to be given
            // again along with the text.
            ModifyMenuW(node_.menu, node_.menuId, flags, MenuItemId(), Widen(text).c_str());
            // Windows does not redraw the bar by itself when one of its headings changes.
            if (Kind() == ControlKind::Menu) DrawMenuBar(window_.hwnd_);
        } else if (Hwnd()) {
            SetWindowTextW(Hwnd(), Widen(text).c_str());
            // A new text of a fixed label may need a smaller size to fit.
            window_.FitFont(node_);
        } else {
            // Panels and group boxes have no window to redraw, so the form paints itself again
            // with the new caption.
            InvalidateRect(window_.hwnd_, nullptr, TRUE);
        }
    }
    // Menu entries and child windows are asked for their real state; enabled_ answers just for
    // panels and group boxes.
    bool IsEnabled() const override {
        if (node_.menu) return (GetMenuState(node_.menu, node_.menuId, MenuFlags()) & (MF_GRAYED | MF_DISABLED)) == 0;
        return Hwnd() ? IsWindowEnabled(Hwnd()) != FALSE : enabled_;
    }
    void SetEnabled(bool enabled) override {
        enabled_ = enabled;
        if (node_.menu) {
            EnableMenuItem(node_.menu, node_.menuId, MenuFlags() | (enabled ? MF_ENABLED : MF_GRAYED));
            if (Kind() == ControlKind::Menu) DrawMenuBar(window_.hwnd_);
        }
        if (Hwnd()) EnableWindow(Hwnd(), enabled);
    }
    void SetFocus() override {
        // The leading colons reach the Windows function, which this method's own name hides.
        if (Hwnd()) ::SetFocus(Hwnd());
    }
    bool HasFocus() const override { return Hwnd() && GetFocus() == Hwnd(); }
    Rect Geometry() const override { return node_.rect; }
    // Takes a rectangle in the parent's coordinates and the form's pixels. Docked children are
    // laid out for the new size before the windows are moved. A docked control keeps this
    // rectangle only until its parent is laid out again.
    void SetGeometry(const Rect& rect) override {
        node_.rect = rect;
        window_.LayOut(node_);
        window_.Place(node_);
    }
    // Just remembered here: an edit box takes it up when it repaints and Handle asks for its
    // EditBrush, which is why it is invalidated. Other kinds do not use it.
    void SetBackground(SystemColour colour) override {
        background_ = colour;
        hasBackground_ = true;
        if (Hwnd()) InvalidateRect(Hwnd(), nullptr, TRUE);
    }

    int RowCount() const override { return static_cast<int>(Send(LB_GETCOUNT, CB_GETCOUNT, 0, 0)); }
    std::string RowText(int row) const override {
        // Also catches the -1 of no selection. Without this test Windows would answer -1 for the
        // length, which as a size_t is a huge number.
        if (row < 0 || row >= RowCount()) return {};
        auto length = static_cast<std::size_t>(Send(LB_GETTEXTLEN, CB_GETLBTEXTLEN, row, 0));
        std::wstring text(length + 1, L'\0');
        Send(LB_GETTEXT, CB_GETLBTEXT, row, reinterpret_cast<LPARAM>(text.data()));
        text.resize(length);
        return Narrow(text);
    }
    void InsertRow(int row, const std::string& text) override {
        std::wstring wide = Widen(text);
        Send(LB_INSERTSTRING, CB_INSERTSTRING, row, reinterpret_cast<LPARAM>(wide.c_str()));
        // Keeps the tips in step with the rows. A row of -1, which Windows takes as the end of the
        // list, becomes a huge size_t, and the minimum puts the tip at the end too: with 3 tips,
        // at position 3.
        if (Kind() == ControlKind::ListBox) tips_.insert(tips_.begin() + std::min<std::size_t>(row, tips_.size()), "");
    }
    void RemoveRow(int row) override {
        Send(LB_DELETESTRING, CB_DELETESTRING, row, 0);
        // Drop-down lists keep no tips, so for them the size is 0 and nothing is erased.
        if (row >= 0 && static_cast<std::size_t>(row) < tips_.size()) tips_.erase(tips_.begin() + row);
    }
    void ClearRows() override {
        Send(LB_RESETCONTENT, CB_RESETCONTENT, 0, 0);
        tips_.clear();
    }
    int SelectedRow() const override {
        LRESULT row = Send(LB_GETCURSEL, CB_GETCURSEL, 0, 0);
        return row < 0 ? -1 : static_cast<int>(row);
    }
    // Windows sends no selection notice for a selection made by message, so onChange does not run;
    // a caller that wants it calls it. A row of -1 clears the selection.
    void SelectRow(int row) override { Send(LB_SETCURSEL, CB_SETCURSEL, row, 0); }
    // Does nothing for a row that does not exist, or for a control that is not a list box.
    void SetRowToolTip(int row, const std::string& text) override {
        if (row >= 0 && static_cast<std::size_t>(row) < tips_.size()) tips_[static_cast<std::size_t>(row)] = text;
    }

    void Clicked() {
        if (onClick) onClick();
    }
    void Changed() {
        if (onChange) onChange();
    }
    // The brush an edit box is painted with, when a rule set one.
    HBRUSH EditBrush(HDC dc) const {
        if (!hasBackground_) return nullptr;
        int index = background_ == SystemColour::Window ? COLOR_WINDOW : COLOR_BTNFACE;
        // The colour behind the letters must match the brush, or the text would stand on a strip
        // of another colour. The brush belongs to the system and must not be deleted, so it stays
        // out of brushes_.
        SetBkColor(dc, GetSysColor(index));
        return GetSysColorBrush(index);
    }

private:
    friend class Win32Window;

    // A menu of the bar is found by its position, a command by its identifier.
    UINT MenuFlags() const { return Kind() == ControlKind::Menu ? MF_BYPOSITION : MF_BYCOMMAND; }
    // What ModifyMenuW wants as the item: the identifier of a command, but for a menu of the bar
    // the handle of its submenu.
    UINT_PTR MenuItemId() const {
        if (Kind() != ControlKind::Menu) return node_.menuId;
        return reinterpret_cast<UINT_PTR>(GetSubMenu(node_.menu, static_cast<int>(node_.menuId)));
    }

    // List boxes and drop-down lists have different messages for the same task, so callers pass
    // both. Any other kind answers 0, which gives it a row count of 0.
    LRESULT Send(UINT listMessage, UINT comboMessage, WPARAM wParam, LPARAM lParam) const {
        if (Kind() == ControlKind::ListBox) return SendMessageW(Hwnd(), listMessage, wParam, lParam);
        if (Kind() == ControlKind::DropList) return SendMessageW(Hwnd(), comboMessage, wParam, lParam);
        return 0;
    }

    Win32Window& window_;
    Win32Window::Node& node_;
    // The text last set from the program, not what a user typed since; Text reads it when there is
    // no child window.
    std::string text_;
    bool enabled_ = true;
    bool hasBackground_ = false;
    SystemColour background_ = SystemColour::Window;
    // One tip for each row of a list box, empty until SetRowToolTip gives it a text.
    std::vector<std::string> tips_;
};

// The order matters: the nodes come first, then the window, whose DPI decides the fonts, then the
// menus, and the child windows, which need both the window and its fonts. Throws when the window
// cannot be made.
Win32Window::Win32Window(const FormSpec& spec, Win32Window* owner) : spec_(spec) {
    RegisterFormClass(&Win32Window::WindowProc);
    owner_ = owner ? owner->hwnd_ : nullptr;

    auto root = std::make_unique<Node>();
    root_ = root.get();
    root_->background = spec_.background;
    root_->ownBackground = true;
    root_->rect = {0, 0, spec_.clientWidth, spec_.clientHeight};
    nodes_.push_back(std::move(root));
    for (const ControlSpec& control : spec_.controls) Build(control, root_, spec_.background);

    DWORD style = spec_.dialog ? WS_POPUP | WS_CAPTION | WS_SYSMENU : WS_OVERLAPPEDWINDOW;
    // A main window without a minimum size is one of fixed size: it loses its sizing border and
    // its maximise box.
    if (spec_.minimumWidth == 0 && !spec_.dialog) style &= ~(WS_THICKFRAME | WS_MAXIMIZEBOX);
    DWORD extended = WS_EX_CONTROLPARENT | (spec_.dialog ? WS_EX_DLGMODALFRAME : 0);
    // Windows sends messages before this returns; the last argument lets WindowProc find this
    // object for them. The size of 100 by 100 stands only until SizeWindowToClient below.
    // WS_CLIPCHILDREN keeps Paint, which fills the whole client area, from painting over the child
    // windows.
    hwnd_ = CreateWindowExW(extended, kClassName, Widen(spec_.title).c_str(), style | WS_CLIPCHILDREN, CW_USEDEFAULT,
                            CW_USEDEFAULT, 100, 100, owner_, nullptr, GetModuleHandleW(nullptr), this);
    if (!hwnd_) throw std::runtime_error("the window could not be created");
    dpi_ = WindowDpi(hwnd_);
    MakeFonts();
    BuildMenus();

    // The controls are made in the focus order first, so that Tab visits
    // them in it, then the rest in the form's order.
    for (const char* name : spec_.focusOrder)
        if (Node* node = named_.count(name) ? named_[name] : nullptr) Create(*node);
    // Those made in the focus order already have a window and are passed over.
    for (auto& node : nodes_)
        if (node->spec && IsWindowKind(node->spec->kind) && !node->hwnd) Create(*node);

    // Done after the menus, since the bar is part of the frame that is measured. The layout and
    // placing follow in any case, whether or not this resize led to a WM_SIZE.
    SizeWindowToClient(spec_.clientWidth, spec_.clientHeight);
    LayOut(*root_);
    Place(*root_);

    // The main window is centred on the desktop, a dialog over its owner.
    RECT outer{}, around{};
    GetWindowRect(hwnd_, &outer);
    if (owner_)
        GetWindowRect(owner_, &around);
    else
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &around, 0);
    int width = outer.right - outer.left, height = outer.bottom - outer.top;
    // For an owner from 100 to 900 and a dialog 400 wide, the left edge is 100 + (800 - 400) / 2 =
    // 300. A dialog wider than its owner gets a negative offset and reaches past it on both sides.
    SetWindowPos(hwnd_, nullptr, around.left + (around.right - around.left - width) / 2,
                 around.top + (around.bottom - around.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

Win32Window::~Win32Window() {
    // The form goes before its window: nothing the window reports while it
    // is taken down reaches it.
    onResize = nullptr;
    onShow = nullptr;
    for (auto& node : nodes_)
        if (node->control) {
            node->control->onClick = nullptr;
            node->control->onChange = nullptr;
        }
    // The subclass holds a pointer to this object, so it is removed while the object is whole. The
    // root node has no spec, but its null hwnd ends the test first.
    for (auto& node : nodes_)
        if (node->hwnd && node->spec->kind == ControlKind::ListBox) RemoveWindowSubclass(node->hwnd, ListSubclass, 1);
    if (tooltip_) DestroyWindow(tooltip_);
    if (hwnd_) {
        // With the pointer cleared, WindowProc hands the messages of the destruction to Windows
        // instead of to this object.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
    // Fonts and brushes go last: the child windows use them until DestroyWindow has taken them
    // down with the form.
    for (auto& [key, font] : fonts_) DeleteObject(font);
    for (auto& [key, brush] : brushes_) DeleteObject(brush);
}

// Makes the node of a control, then those of its children. A parent thus stands before its
// children in nodes_, which Paint relies on to fill a panel before what lies in it. A control
// without a background of its own hands on the one it inherited.
void Win32Window::Build(const ControlSpec& spec, Node* parent, const Colour& inherited) {
    auto node = std::make_unique<Node>();
    node->spec = &spec;
    node->parent = parent;
    node->rect = spec.geometry;
    node->ownBackground = spec.background != nullptr;
    node->background = spec.background ? *spec.background : inherited;
    // After the spec is set, which the constructor reads.
    node->control = std::make_unique<Win32Control>(*this, *node);
    Node* made = node.get();
    parent->children.push_back(made);
    named_[spec.name] = made;
    nodes_.push_back(std::move(node));
    for (const ControlSpec& child : spec.children) Build(child, made, made->background);
}

// Builds the bar with one popup for each menu. Commands get an identifier that WM_COMMAND looks up
// in byMenuId_; the menus of the bar have none and are addressed by their position, counted from
// 0.
void Win32Window::BuildMenus() {
    if (spec_.menus.empty()) return;
    HMENU bar = CreateMenu();
    // Adds the node of a menu entry, so that Find and the control's methods work for it as for any
    // other. It gets no parent, as it has no place in the layout.
    auto add = [this](const ControlSpec& spec, HMENU menu, UINT id) {
        auto node = std::make_unique<Node>();
        node->spec = &spec;
        node->menu = menu;
        node->menuId = id;
        node->control = std::make_unique<Win32Control>(*this, *node);
        named_[spec.name] = node.get();
        Node* made = node.get();
        nodes_.push_back(std::move(node));
        return made;
    };
    UINT position = 0;
    for (const ControlSpec& menuSpec : spec_.menus) {
        HMENU popup = CreatePopupMenu();
        for (const ControlSpec& itemSpec : menuSpec.children) {
            Node* item = add(itemSpec, popup, NextCommandId());
            AppendMenuW(popup, MF_STRING, item->menuId, Widen(itemSpec.text).c_str());
            byMenuId_[item->menuId] = item->control.get();
        }
        AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), Widen(menuSpec.text).c_str());
        add(menuSpec, bar, position++);
    }
    // The window owns its menu from here and destroys it with itself.
    SetMenu(hwnd_, bar);
}

// Makes the child window of a node, with its font, limits and row height. Its place stays a
// provisional 10 by 10 until Place moves it.
void Win32Window::Create(Node& node) {
    const ControlSpec& spec = *node.spec;
    const wchar_t* windowClass = L"STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD extended = 0;
    switch (spec.kind) {
    case ControlKind::Panel:
    case ControlKind::GroupBox:
    case ControlKind::Menu:
    case ControlKind::MenuItem:
        return;
    case ControlKind::Label:
    case ControlKind::Status:
        // SS_NOPREFIX shows an ampersand as it is instead of underlining the next letter;
        // SS_CENTERIMAGE centres the line vertically.
        style |= SS_NOPREFIX | SS_CENTERIMAGE | (spec.align == Align::Centre ? SS_CENTER : SS_LEFT);
        break;
    case ControlKind::Link:
        // Without SS_NOTIFY a static control does not report clicks, and the link would never run
        // its onClick.
        style |= SS_NOPREFIX | SS_CENTERIMAGE | SS_NOTIFY | (spec.align == Align::Centre ? SS_CENTER : SS_LEFT);
        break;
    case ControlKind::Edit:
        windowClass = L"EDIT";
        style |= WS_TABSTOP | ES_AUTOHSCROLL | (spec.readOnly ? ES_READONLY : 0);
        extended = WS_EX_CLIENTEDGE;
        break;
    case ControlKind::ListBox:
        windowClass = L"LISTBOX";
        // LBS_NOTIFY is needed for the selection and double-click notices. LBS_NOINTEGRALHEIGHT
        // keeps the height that Place gives, instead of rounding it down to whole rows.
        style |= WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
        extended = WS_EX_CLIENTEDGE;
        break;
    case ControlKind::DropList:
        windowClass = L"COMBOBOX";
        style |= WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
        break;
    case ControlKind::Button:
        windowClass = L"BUTTON";
        style |= WS_TABSTOP | BS_PUSHBUTTON;
        break;
    }
    node.hwnd = CreateWindowExW(extended, windowClass, Widen(spec.text).c_str(), style, 0, 0, 10, 10, hwnd_,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(NextCommandId())),
                                GetModuleHandleW(nullptr), nullptr);
    // Until this entry exists ControlOf does not find the window, so notices sent while it was
    // being created call no handler.
    byHandle_[node.hwnd] = node.control.get();
    node.font = FontFor(spec.font);
    SendMessageW(node.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(node.font), FALSE);
    // Limits what the user can type, not what SetText puts in. A maxLength of 0 leaves the limit
    // of Windows.
    if (spec.kind == ControlKind::Edit && spec.maxLength > 0) SendMessageW(node.hwnd, EM_SETLIMITTEXT, spec.maxLength, 0);
    if (spec.kind == ControlKind::ListBox && spec.rowHeight > 0)
        SendMessageW(node.hwnd, LB_SETITEMHEIGHT, 0, ToPhysical(spec.rowHeight));
    if (spec.kind == ControlKind::ListBox) AddRowTips(node);
    SizeToText(node);
}

// Measures the text as a single line in the window's client area, so the window must already have
// its final size.
bool Win32Window::TextFits(HWND hwnd, HFONT font, const std::wstring& text) {
    RECT client{};
    GetClientRect(hwnd, &client);
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // The font is taken out of the device context again, since a font still selected in one cannot
    // be deleted.
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    // The internal leading, the room above the letters for accents on
    // capitals, may reach past a label that is centred on its letters.
    return size.cx <= client.right && metrics.tmHeight - metrics.tmInternalLeading <= client.bottom;
}

void Win32Window::FitFont(Node& node) {
    // A fixed label keeps its place; where the message font is wider or
    // taller than the font the form was drawn with, its text gets a
    // smaller size, down to three quarters of the form's, rather than
    // being cut.
    const ControlSpec& spec = *node.spec;
    if ((spec.kind != ControlKind::Label && spec.kind != ControlKind::Link) || !node.hwnd) return;
    if (spec.dock == Dock::None && spec.geometry.width == 0) return;  // sized to its text
    // Starts from the designed size each time, not the present one, so that a label that was made
    // wider, or got a shorter text, grows back.
    HFONT designed = FontFor(spec.font);
    HFONT font = designed;
    std::wstring text = Widen(node.control->Text());
    RECT client{};
    GetClientRect(node.hwnd, &client);
    if (!text.empty() && client.right > 0 && client.bottom > 0) {
        LOGFONTW logFont{};
        GetObjectW(designed, sizeof logFont, &logFont);
        // A height of -15 gives sign -1, size 15 and smallest 45 / 4 = 11: the loop tries -14,
        // -13, -12 and -11 and stays at -11 even if the text is still too long.
        int sign = logFont.lfHeight < 0 ? -1 : 1, size = std::abs(logFont.lfHeight), smallest = size * 3 / 4;
        while (!TextFits(node.hwnd, font, text) && size > smallest) font = FontOfHeight(sign * --size, spec.font);
    }
    // Setting the same font again would only cause a needless redraw.
    if (font == node.font) return;
    node.font = font;
    SendMessageW(node.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void Win32Window::SizeToText(Node& node) {
    // Only a label without a width takes the size of its text.
    const ControlSpec& spec = *node.spec;
    // The width is tested in the spec, not in the node: the node's is filled in below, and the
    // label must be measured again after a change of DPI.
    if ((spec.kind != ControlKind::Label && spec.kind != ControlKind::Status) || spec.dock != Dock::None ||
        spec.geometry.width != 0 || !node.hwnd)
        return;
    HDC dc = GetDC(node.hwnd);
    HGDIOBJ old = SelectObject(dc, FontFor(spec.font));
    std::wstring text = Widen(node.control->Text());
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(node.hwnd, dc);
    // Measured in this DPI's font, held in the form's pixels.
    node.rect.width = TextLengthInForm(size.cx, static_cast<int>(dpi_), 2);
    node.rect.height = TextLengthInForm(size.cy, static_cast<int>(dpi_));
}

// Row tips: a tooltip over the list box asks for its text when it shows
// (TTN_GETDISPINFOW) and is taken down when the mouse moves to another row,
// so that each row shows its own.
LRESULT CALLBACK Win32Window::ListSubclass(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                           DWORD_PTR data) {
    auto* window = reinterpret_cast<Win32Window*>(data);
    if (message == WM_MOUSEMOVE) {
        // The mouse position is already packed in the list's client coordinates, as this message
        // wants it. A high word other than 0 means the point is outside the list; the low word
        // then names the nearest row, which must not count.
        LRESULT hit = SendMessageW(list, LB_ITEMFROMPOINT, 0, lParam);
        int row = HIWORD(hit) ? -1 : LOWORD(hit);
        // Taken down only on a change of row, so the tip stays while the mouse moves within one.
        if (row != window->tipRow_) {
            window->tipRow_ = row;
            SendMessageW(window->tooltip_, TTM_POP, 0, 0);
        }
    }
    return DefSubclassProc(list, message, wParam, lParam);
}

// Makes the tooltip of a list box. TTF_SUBCLASS lets it watch the list's mouse messages by itself,
// and TTF_IDISHWND makes the list's handle the tool's identifier, from which WM_NOTIFY learns
// which list is meant. The callback text makes it ask the form each time.
void Win32Window::AddRowTips(Node& node) {
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(node.hwnd);
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // Setting a width also makes the tooltip honour line breaks in its text.
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, ToPhysical(600));  // the tips are lines of their own
    SetWindowSubclass(node.hwnd, ListSubclass, 1, reinterpret_cast<DWORD_PTR>(this));
}

// Takes a point on the screen. Gives an empty text, for which no tooltip shows, when the window is
// no list box, the point is on no row, or the row has no tip.
std::string Win32Window::RowTipAt(HWND list, POINT screen) const {
    Win32Control* control = ControlOf(list);
    if (!control || control->Kind() != ControlKind::ListBox) return {};
    ScreenToClient(list, &screen);
    LRESULT hit = SendMessageW(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(screen.x, screen.y));
    if (HIWORD(hit)) return {};
    std::size_t row = LOWORD(hit);
    return row < control->tips_.size() ? control->tips_[row] : std::string();
}

// Deletes each cached font, so handles given out before are no longer valid: after a call the
// child windows must get their fonts again, as ChangeDpi does.
void Win32Window::MakeFonts() {
    for (auto& [key, font] : fonts_) DeleteObject(font);
    fonts_.clear();
    messageFont_ = MessageFont(dpi_);
}

// The form's own size is used where the spec names none. With a message font of -18 and a form
// font of 12, a spec of 16 gives -18 * 16 / 12 = -24. The font belongs to fonts_; callers must not
// delete it.
HFONT Win32Window::FontFor(const FontSpec& font) {
    int pixels = font.pixelHeight ? font.pixelHeight : spec_.fontPixelHeight;
    // The form names its sizes against its own font: the message font
    // stands for that one, and the others keep their proportion to it.
    return FontOfHeight(MulDiv(messageFont_.lfHeight, pixels, spec_.fontPixelHeight), font);
}

HFONT Win32Window::FontOfHeight(int height, const FontSpec& font) {
    // Bold counts 1 and underline 2, so the four styles of one height have the keys 0 to 3.
    std::pair<int, int> key{height, (font.bold ? 1 : 0) + (font.underline ? 2 : 0)};
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second;
    LOGFONTW logFont = messageFont_;
    logFont.lfHeight = height;
    logFont.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    logFont.lfUnderline = font.underline ? TRUE : FALSE;
    HFONT made = CreateFontIndirectW(&logFont);
    fonts_[key] = made;
    return made;
}

// One brush for each colour, kept until the window is destroyed: Windows goes on using a brush
// after Handle has returned it, so it cannot be deleted at once.
HBRUSH Win32Window::BrushFor(const Colour& colour) {
    COLORREF ref = ToColorRef(colour);
    auto found = brushes_.find(ref);
    if (found != brushes_.end()) return found->second;
    HBRUSH brush = CreateSolidBrush(ref);
    brushes_[ref] = brush;
    return brush;
}

int Win32Window::ToPhysical(int logical) const { return ScaleLength(logical, static_cast<int>(dpi_)); }

// Works out rectangles only; Place moves the windows afterwards. Undocked children are passed
// along too, so that places and children share their indexes, but they keep their own rectangle.
void Win32Window::LayOut(Node& node) {
    std::vector<DockedChild> docked;
    for (const Node* child : node.children) docked.push_back({child->spec->dock, child->spec->extent});
    std::vector<Rect> places = LayOutDocked(docked, {0, 0, node.rect.width, node.rect.height});
    for (std::size_t i = 0; i < node.children.size(); ++i) {
        Node& child = *node.children[i];
        if (child.spec->dock != Dock::None) child.rect = places[i];
        LayOut(child);
    }
}

// Adds up the offsets of the parents to get a rectangle in the form's client area.
Rect Win32Window::Absolute(const Node& node) const {
    if (!node.parent) return {0, 0, node.rect.width, node.rect.height};
    Rect parent = Absolute(*node.parent);
    Rect rect{parent.x + node.rect.x, parent.y + node.rect.y, node.rect.width, node.rect.height};
    // A child shows only inside its parent, as in a panel of its own.
    int right = std::min(rect.x + rect.width, parent.x + parent.width);
    int bottom = std::min(rect.y + rect.height, parent.y + parent.height);
    // With a parent from 10 to 110 and a child at 80 in it, 50 wide, the child starts at 90 and is
    // cut from 140 to 110: 20 remain. One wholly outside gets 0, not a negative width.
    rect.width = std::max(0, right - rect.x);
    rect.height = std::max(0, bottom - rect.y);
    return rect;
}

RECT Win32Window::Physical(const Rect& rect) const {
    Rect scaled = ScaleRect(rect, static_cast<int>(dpi_));
    return {scaled.x, scaled.y, scaled.x + scaled.width, scaled.y + scaled.height};
}

void Win32Window::Place(Node& node) {
    if (node.hwnd) {
        RECT place = Physical(Absolute(node));
        int height = place.bottom - place.top;
        // A drop-down list's window reaches over the rows it drops down.
        if (node.spec->kind == ControlKind::DropList)
            height += ToPhysical(kDroppedRows * std::max(node.spec->rowHeight, 13));
        MoveWindow(node.hwnd, place.left, place.top, place.right - place.left, height, TRUE);
        // After the move, since the text is fitted to the client area the label now has.
        FitFont(node);
    }
    for (Node* child : node.children) Place(*child);
    // Panels, group boxes and the form itself are drawn by Paint, so their change of place needs a
    // repaint of the form.
    if (!node.hwnd) InvalidateRect(hwnd_, nullptr, TRUE);
}

// What borders, caption and menu bar take together: an outer size of 816 by 639 around a client
// area of 800 by 600 gives 16 by 39.
SIZE Win32Window::Frame() const {
    RECT outer{}, client{};
    GetWindowRect(hwnd_, &outer);
    GetClientRect(hwnd_, &client);
    return {(outer.right - outer.left) - client.right, (outer.bottom - outer.top) - client.bottom};
}

// Takes the client size in the form's pixels and the corner in screen pixels; without a corner the
// window stays where it is.
void Win32Window::SizeWindowToClient(int width, int height, const POINT* topLeft) {
    // The frame as the window has it now: after a change of DPI the
    // system's metrics need not be the window's.
    SIZE frame = Frame();
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (topLeft ? 0 : SWP_NOMOVE);
    SetWindowPos(hwnd_, nullptr, topLeft ? topLeft->x : 0, topLeft ? topLeft->y : 0, ToPhysical(width) + frame.cx,
                 ToPhysical(height) + frame.cy, flags);
    // A frame that changed with the size (a menu bar that wraps) is made up for.
    SIZE now = Frame();
    if (now.cx != frame.cx || now.cy != frame.cy)
        SetWindowPos(hwnd_, nullptr, 0, 0, ToPhysical(width) + now.cx, ToPhysical(height) + now.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::ChangeDpi(UINT dpi, const RECT& suggested) {
    // Set before all else, as the fonts and every scaling below read it.
    dpi_ = dpi ? dpi : kFormDpi;
    MakeFonts();
    for (auto& node : nodes_) {
        if (!node->hwnd) continue;
        // The old fonts are gone; Place fits each label's again.
        node->font = FontFor(node->spec->font);
        SendMessageW(node->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(node->font), FALSE);
        if (node->spec->kind == ControlKind::ListBox && node->spec->rowHeight > 0)
            SendMessageW(node->hwnd, LB_SETITEMHEIGHT, 0, ToPhysical(node->spec->rowHeight));
        SizeToText(*node);
    }
    if (tooltip_) SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, ToPhysical(600));
    // The window keeps its size in the form's pixels, where the system
    // suggests; then everything is placed again at the new scale, also
    // when the size in pixels happens to stay the same.
    int width = root_->rect.width, height = root_->rect.height;
    // Only the corner of the suggested rectangle is used; the size comes from the form.
    POINT topLeft{suggested.left, suggested.top};
    SizeWindowToClient(width, height, &topLeft);
    // The resize may have sent a WM_SIZE, which computes the size back from scaled, rounded
    // pixels. Putting the old numbers back keeps the form from drifting with each change of DPI.
    root_->rect = {0, 0, width, height};
    LayOut(*root_);
    // Runs between layout and placing, as in WM_SIZE, so that rectangles the handler changes are
    // placed in the same pass.
    if (onResize) onResize();
    Place(*root_);
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Fills the form and then goes through the nodes, parents before children, so that a panel's
// background does not cover what lies in it.
void Win32Window::Paint(HDC dc) {
    RECT client{};
    GetClientRect(hwnd_, &client);
    FillRect(dc, &client, BrushFor(spec_.background));
    for (const auto& node : nodes_) {
        if (!node->spec || IsMenuKind(node->spec->kind)) continue;
        const ControlSpec& spec = *node->spec;
        RECT place = Physical(Absolute(*node));
        if (node->ownBackground) FillRect(dc, &place, BrushFor(node->background));
        if (spec.kind != ControlKind::GroupBox) continue;
        // An etched frame whose top runs through the middle of the caption.
        HGDIOBJ old = SelectObject(dc, FontFor(spec.font));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        RECT frame = place;
        // For a font 16 pixels high the frame starts 8 pixels lower than the caption.
        frame.top += metrics.tmHeight / 2;
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        std::wstring caption = Widen(node->control->Text());
        if (!caption.empty()) {
            SIZE size{};
            GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
            RECT text{place.left + ToPhysical(8), place.top, place.left + ToPhysical(8) + size.cx + ToPhysical(4),
                      place.top + metrics.tmHeight};
            // Covers the piece of the frame that runs behind the caption.
            FillRect(dc, &text, BrushFor(node->background));
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
                      DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        SelectObject(dc, old);
    }
}

Win32Control* Win32Window::ControlOf(HWND child) const {
    auto found = byHandle_.find(child);
    return found == byHandle_.end() ? nullptr : found->second;
}

LRESULT CALLBACK Win32Window::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* window = static_cast<Win32Window*>(create->lpCreateParams);
        // Set here already, because Handle uses it for messages that arrive before CreateWindowExW
        // has returned.
        window->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    }
    auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Reached by messages that come before WM_NCCREATE, and by those after the destructor has
    // cleared the pointer.
    if (!window) return DefWindowProcW(hwnd, message, wParam, lParam);
    return window->Handle(message, wParam, lParam);
}

LRESULT Win32Window::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;  // WM_PAINT paints all of it
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd_, &paint);
        Paint(dc);
        EndPaint(hwnd_, &paint);
        return 0;
    }
    case WM_SIZE:
        // A minimised window reports a size of 0 by 0; the layout from before is kept instead of
        // being squeezed into nothing.
        if (!root_ || wParam == SIZE_MINIMIZED) break;
        root_->rect = {0, 0, UnscaleLength(LOWORD(lParam), static_cast<int>(dpi_)),
                       UnscaleLength(HIWORD(lParam), static_cast<int>(dpi_))};
        LayOut(*root_);
        if (onResize) onResize();
        Place(*root_);
        return 0;
    case WM_GETMINMAXINFO:
        // A minimum of 0 means none was set. The form gives the minimum of its client area, while
        // Windows wants that of the whole window, so the frame is added.
        if (spec_.minimumWidth > 0 && hwnd_) {
            SIZE frame = Frame();
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            info->ptMinTrackSize = {ToPhysical(spec_.minimumWidth) + frame.cx,
                                    ToPhysical(spec_.minimumHeight) + frame.cy};
            return 0;
        }
        break;
    case 0x02E0:  // WM_DPICHANGED: new fonts and places at the new scale
        ChangeDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX: {
        Win32Control* control = ControlOf(reinterpret_cast<HWND>(lParam));
        if (!control) break;
        auto dc = reinterpret_cast<HDC>(wParam);
        // The control's kind decides, not the message: a read-only or disabled edit box sends
        // WM_CTLCOLORSTATIC instead of WM_CTLCOLOREDIT.
        if (control->Kind() == ControlKind::Edit) {
            if (HBRUSH brush = control->EditBrush(dc)) return reinterpret_cast<LRESULT>(brush);
            break;
        }
        if (control->Kind() == ControlKind::ListBox || control->Kind() == ControlKind::DropList) break;
        const Node* node = named_.at(control->node_.spec->name);
        const Colour* text = node->spec->textColour;
        SetTextColor(dc, text ? ToColorRef(*text) : GetSysColor(COLOR_WINDOWTEXT));
        // The same colour as the brush returned, so that no box shows around the text.
        SetBkColor(dc, ToColorRef(node->background));
        return reinterpret_cast<LRESULT>(BrushFor(node->background));
    }
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code != TTN_GETDISPINFOW) break;
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        POINT cursor{};
        GetCursorPos(&cursor);
        // Kept in a member because the tooltip reads the text after this handler has returned.
        tipText_ = Widen(RowTipAt(reinterpret_cast<HWND>(header->idFrom), cursor));
        info->lpszText = tipText_.data();
        return 0;
    }
    case WM_SETCURSOR: {
        Win32Control* control = ControlOf(reinterpret_cast<HWND>(wParam));
        if (control && control->Kind() == ControlKind::Link) {
            SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
            // TRUE stops Windows from setting its own cursor after this one.
            return TRUE;
        }
        break;
    }
    case WM_COMMAND: {
        if (lParam == 0 && HIWORD(wParam) == 0) {
            // A command of the menu bar.
            auto found = byMenuId_.find(LOWORD(wParam));
            // The IDOK and IDCANCEL of the dialog keys can come this way too; identifiers start at
            // 100, so neither matches a menu command.
            if (found != byMenuId_.end()) found->second->Clicked();
            return 0;
        }
        Win32Control* control = ControlOf(reinterpret_cast<HWND>(lParam));
        if (!control) return 0;  // IDOK and IDCANCEL of the dialog keys: no default or cancel button
        WORD code = HIWORD(wParam);
        // The codes overlap between the kinds of window: BN_CLICKED and STN_CLICKED are both 0,
        // LBN_SELCHANGE and CBN_SELCHANGE both 1. The kind must therefore be known first.
        switch (control->Kind()) {
        case ControlKind::Button:
            if (code == BN_CLICKED) control->Clicked();
            break;
        case ControlKind::Link:
            if (code == STN_CLICKED) control->Clicked();
            break;
        case ControlKind::Edit:
            // Windows sends this for a text set by the program as well, so SetText on an edit box
            // also runs onChange.
            if (code == EN_CHANGE) control->Changed();
            break;
        case ControlKind::ListBox:
            if (code == LBN_SELCHANGE) control->Changed();
            if (code == LBN_DBLCLK) control->Clicked();
            break;
        case ControlKind::DropList:
            if (code == CBN_SELCHANGE) control->Changed();
            break;
        default:
            break;
        }
        return 0;
    }
    case WM_ACTIVATE:
        // The focus comes back to the control that had it.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(hwnd_, focus)) focus_ = focus;
        } else if (focus_ && IsWindow(focus_)) {
            ::SetFocus(focus_);
            // Windows' own handling would give the focus to the form itself, so it is skipped.
            return 0;
        }
        break;
    case WM_CLOSE:
        if (modal_)
            EndModal(0);
        else
            Close();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

// Throws for an unknown name. The form's root node is not in named_, so what is found has a
// control.
Control& Win32Window::Find(const std::string& name) {
    auto found = named_.find(name);
    if (found == named_.end()) throw std::logic_error("the form has no control named " + name);
    return *found->second->control;
}

// Null for an unknown name and for a control without a child window, such as a panel.
HWND Win32Window::HandleOf(const std::string& name) const {
    auto found = named_.find(name);
    return found == named_.end() ? nullptr : found->second->hwnd;
}

void Win32Window::SetEnabled(bool enabled) { EnableWindow(hwnd_, enabled); }

bool Win32Window::IsEnabled() const { return IsWindowEnabled(hwnd_) != FALSE; }

int Win32Window::ClientWidth() const { return root_->rect.width; }

// RDW_UPDATENOW paints before this returns, so the change shows even while the program is busy and
// handles no messages.
void Win32Window::Repaint() { RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN); }

void Win32Window::Show() {
    open_ = true;
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    UpdateWindow(hwnd_);
    if (!shown_) {
        // Set before the handler runs, so that onShow is called once even if it shows the window
        // again.
        shown_ = true;
        if (onShow) onShow();
    }
}

// Hides the window but does not destroy it; that is left to the destructor. Clearing open_ lets
// RunUntilClosed return once the present message is done.
void Win32Window::Close() {
    if (modal_) {
        EndModal(0);
        return;
    }
    open_ = false;
    ShowWindow(hwnd_, SW_HIDE);
}

// Shows the window with its owner disabled and runs a message loop of its own until EndModal or
// Close clears open_. As open_ is set before onShow, a handler that ends the dialog there keeps
// the loop from starting. The result is 0 unless EndModal gives another.
int Win32Window::RunModal() {
    modal_ = true;
    open_ = true;
    result_ = 0;
    if (owner_) EnableWindow(owner_, FALSE);
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    if (!shown_) {
        shown_ = true;
        if (onShow) onShow();
    }
    if (!spec_.focusOrder.empty())
        if (HWND first = HandleOf(spec_.focusOrder.front())) ::SetFocus(first);
    MSG message;
    while (open_) {
        BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            // This loop has taken the quit message out of the queue; it is posted again so that
            // the outer loop ends too.
            if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        Dispatch(message);
    }
    // The owner is enabled again before this window goes, so that Windows
    // gives it the activation back.
    if (owner_) EnableWindow(owner_, TRUE);
    ShowWindow(hwnd_, SW_HIDE);
    if (owner_) SetActiveWindow(owner_);
    modal_ = false;
    return result_;
}

// Only leaves the result and clears the flag; RunModal does the hiding and enables the owner when
// its loop comes round.
void Win32Window::EndModal(int result) {
    result_ = result;
    open_ = false;
}

void Win32Window::RunUntilClosed() {
    MSG message;
    while (open_) {
        BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) break;
        Dispatch(message);
    }
}

// Hands on one message from any of the loops. Only messages for a form of this program get the
// dialog keys; those for other windows, such as the shell's folder browser, go straight to
// Windows.
void Win32Window::Dispatch(MSG& message) {
    HWND top = GetAncestor(message.hwnd, GA_ROOT);
    wchar_t className[32] = {};
    if (top) GetClassNameW(top, className, 32);
    bool ours = top && lstrcmpW(className, kClassName) == 0;
    if (ours && message.message == WM_KEYDOWN && (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE)) {
        // Enter presses the focused button, as Space does; no button is a
        // default or cancel button, so Enter and Escape do nothing else.
        // A drop-down list takes both keys for its own list.
        wchar_t focusClass[16] = {};
        GetClassNameW(message.hwnd, focusClass, 16);
        bool button = lstrcmpiW(focusClass, L"Button") == 0;
        if (button && message.wParam == VK_RETURN) SendMessageW(message.hwnd, BM_CLICK, 0, 0);
        bool inDropList = lstrcmpiW(focusClass, L"ComboBox") == 0 || lstrcmpiW(focusClass, L"ComboLBox") == 0;
        // Returning here keeps Enter and Escape from IsDialogMessageW, which would turn them into
        // IDOK and IDCANCEL.
        if (!inDropList) return;
    }
    // Handles Tab and the arrow keys between controls. When it answers true it has dispatched the
    // message itself, and a second dispatch would deliver it twice.
    if (ours && IsDialogMessageW(top, &message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

// A null owner, or one that is no Win32Window, gives a window without an owner.
std::unique_ptr<Window> NewWin32Window(const FormSpec& spec, Window* owner) {
    return std::make_unique<Win32Window>(spec, dynamic_cast<Win32Window*>(owner));
}

}  // namespace zemra
